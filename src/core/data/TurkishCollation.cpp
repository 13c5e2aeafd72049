#include "core/data/TurkishCollation.h"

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

bool sameChar(QChar a, QChar b)
{
    return foldChar(a) == foldChar(b);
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

bool matchFrom(QStringView pattern, qsizetype p, QStringView text, qsizetype t, QChar escape)
{
    while (p < pattern.size()) {
        const QChar pc = pattern.at(p);
        if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
            if (t >= text.size() || !sameChar(pattern.at(p + 1), text.at(t)))
                return false;
            p += 2;
            ++t;
            continue;
        }
        if (pc == QLatin1Char('%')) {
            while (p < pattern.size() && pattern.at(p) == QLatin1Char('%'))
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = t; k <= text.size(); ++k) {
                if (matchFrom(pattern, p, text, k, escape))
                    return true;
            }
            return false;
        }
        if (t >= text.size())
            return false;
        if (pc == QLatin1Char('_')) {
            ++p;
            ++t;
            continue;
        }
        if (pc == QLatin1Char('[')) {
            qsizetype end = -1;
            const bool hit = inSet(pattern, p, text.at(t), &end);
            if (end >= 0) {
                if (!hit)
                    return false;
                p = end;
                ++t;
                continue;
            }
        }
        if (!sameChar(pc, text.at(t)))
            return false;
        ++p;
        ++t;
    }
    return t == text.size();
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
    return matchFrom(pattern, 0, text, 0, escape);
}

} // namespace velmora::TurkishCollation
