#include "core/data/TurkishCollation.h"

#include <vector>

namespace velmora::TurkishCollation {
namespace {

constexpr char16_t DottedCapitalI = 0x0130; // İ
constexpr char16_t DotlessSmallI = 0x0131;  // ı

QChar foldChar(QChar c)
{
    if (c == QLatin1Char('i'))
        return QChar(DottedCapitalI);
    if (c == QChar(DotlessSmallI))
        return QLatin1Char('I');
    return c.toUpper();
}

// First-level weight of a folded character: letters by the Turkish alphabet, accented
// letters with their base letter (the accent decides at the second level), digits after
// punctuation, other characters by code.
int primaryWeight(QChar c)
{
    const char16_t u = c.unicode();
    auto letter = [](char base, int extra) { return 2000 + (base - 'A') * 4 + extra; };
    switch (u) {
    case 0x00C7: return letter('C', 2); // Ç
    case 0x011E: return letter('G', 2); // Ğ
    case 0x0130: return letter('I', 2); // İ
    case 0x00D6: return letter('O', 2); // Ö
    case 0x015E: return letter('S', 2); // Ş
    case 0x00DC: return letter('U', 2); // Ü
    default: break;
    }
    if (u >= 'A' && u <= 'Z')
        return letter(static_cast<char>(u), 0);
    if (u >= '0' && u <= '9')
        return 1000 + (u - '0');
    if (u < 0x80)
        return u;
    const QString decomposed = c.decomposition();
    if (!decomposed.isEmpty() && decomposed.at(0).unicode() < 0x80 && decomposed.at(0) != c)
        return primaryWeight(decomposed.at(0).toUpper());
    return 100000 + u;
}

QStringView trimTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// A "[...]" set at pattern[p] (p at '['): whether c is in it; end receives the index past ']'.
// Returns false with end = -1 when there is no closing bracket.
bool inSet(QStringView pattern, qsizetype p, QChar c, qsizetype* end)
{
    qsizetype i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern.at(i) == QLatin1Char('^')) {
        negate = true;
        ++i;
    }
    bool found = false;
    const QChar fc = foldChar(c);
    bool first = true;
    while (i < pattern.size() && (first || pattern.at(i) != QLatin1Char(']'))) {
        first = false;
        const QChar lo = foldChar(pattern.at(i));
        if (i + 2 < pattern.size() && pattern.at(i + 1) == QLatin1Char('-') && pattern.at(i + 2) != QLatin1Char(']')) {
            const QChar hi = foldChar(pattern.at(i + 2));
            if (primaryWeight(fc) >= primaryWeight(lo) && primaryWeight(fc) <= primaryWeight(hi))
                found = true;
            i += 3;
        } else {
            if (fc == lo)
                found = true;
            ++i;
        }
    }
    if (i >= pattern.size()) {
        *end = -1;
        return false;
    }
    *end = i + 1;
    return found != negate;
}

// One step of a LIKE pattern: a character (folded), "_", a "[...]" set or a run of "%".
struct PatternStep {
    enum Kind { Char, AnyOne, Set, AnyRun } kind;
    QChar folded;        // Char
    qsizetype start = 0; // Set: the index of its "["
};

std::vector<PatternStep> stepsOf(QStringView pattern, QChar escape)
{
    std::vector<PatternStep> steps;
    for (qsizetype p = 0; p < pattern.size();) {
        const QChar pc = pattern.at(p);
        if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
            steps.push_back({PatternStep::Char, foldChar(pattern.at(p + 1))});
            p += 2;
        } else if (pc == QLatin1Char('%')) {
            if (steps.empty() || steps.back().kind != PatternStep::AnyRun)
                steps.push_back({PatternStep::AnyRun, QChar()});
            ++p;
        } else if (pc == QLatin1Char('_')) {
            steps.push_back({PatternStep::AnyOne, QChar()});
            ++p;
        } else {
            qsizetype end = -1;
            if (pc == QLatin1Char('['))
                inSet(pattern, p, QChar(), &end);
            if (end >= 0) {
                steps.push_back({PatternStep::Set, QChar(), p});
                p = end;
            } else { // a "[" without its "]" stands for itself
                steps.push_back({PatternStep::Char, foldChar(pc)});
                ++p;
            }
        }
    }
    return steps;
}

bool stepTakes(const PatternStep& step, QStringView pattern, QChar c)
{
    qsizetype end = -1;
    switch (step.kind) {
    case PatternStep::Char: return step.folded == foldChar(c);
    case PatternStep::AnyOne: return true;
    case PatternStep::Set: return inSet(pattern, step.start, c, &end);
    case PatternStep::AnyRun: break;
    }
    return false;
}

// Every step but "%" takes exactly one character, so a mismatch only ever sends the match
// back to the last "%", which then takes one character more: the earlier "%"s need never be
// tried again. At most text x pattern steps, where trying every split was exponential in the
// number of "%"s (a filter typed as "%a%a%a%a%b" froze the program).
bool matches(QStringView pattern, QStringView text, QChar escape)
{
    const std::vector<PatternStep> steps = stepsOf(pattern, escape);
    const size_t stepCount = steps.size();
    constexpr size_t None = size_t(-1);
    size_t s = 0;
    qsizetype t = 0;
    size_t lastRun = None; // the last "%" met
    qsizetype runEnd = 0;  // where the text after it is tried from
    while (t < text.size()) {
        if (s < stepCount && steps[s].kind == PatternStep::AnyRun) {
            lastRun = s++;
            runEnd = t;
        } else if (s < stepCount && stepTakes(steps[s], pattern, text.at(t))) {
            ++s;
            ++t;
        } else if (lastRun != None) {
            s = lastRun + 1;
            t = ++runEnd;
        } else {
            return false;
        }
    }
    while (s < stepCount && steps[s].kind == PatternStep::AnyRun)
        ++s;
    return s == stepCount;
}

} // namespace

QString foldCase(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(foldChar(c));
    return out;
}

int compare(QStringView a, QStringView b)
{
    const QString fa = foldCase(trimTrailingBlanks(a));
    const QString fb = foldCase(trimTrailingBlanks(b));
    const qsizetype n = std::min(fa.size(), fb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = primaryWeight(fa.at(i));
        const int wb = primaryWeight(fb.at(i));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (fa.size() != fb.size())
        return fa.size() < fb.size() ? -1 : 1;
    // Same letters: the accents decide.
    for (qsizetype i = 0; i < n; ++i) {
        if (fa.at(i) != fb.at(i))
            return fa.at(i).unicode() < fb.at(i).unicode() ? -1 : 1;
    }
    return 0;
}

bool like(QStringView pattern, QStringView text, QChar escape)
{
    return matches(pattern, text, escape);
}

} // namespace velmora::TurkishCollation
