#include "core/data/TurkishCollation.h"

#include <array>
#include <cstdint>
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
    // Most units have no decomposition: asking for it would make a string for each.
    if (c.decompositionTag() == QChar::NoDecomposition)
        return 100000 + u;
    const QString decomposed = c.decomposition();
    if (!decomposed.isEmpty() && decomposed.at(0).unicode() < 0x80 && decomposed.at(0) != c)
        return primaryWeight(decomposed.at(0).toUpper());
    return 100000 + u;
}

// The blocks whose units Unicode gives neither a case nor a decomposition that starts in ASCII
// (CJK ideographs, Hangul syllables, which decompose into jamo, surrogates and private use):
// their folded form is themselves and their weight their code, known without asking Qt for
// each, which was two thirds of the table's work at every start.
bool inPlainBlock(char16_t u)
{
    return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3)
        || (u >= 0xD800 && u <= 0xF8FF);
}

// The folded form and first-level weight of every UTF-16 unit, worked out once: SQLite
// compares through this for every pair of rows it sorts or groups, and a comparison that
// folded both texts into new strings spent most of a grouped report's time allocating.
struct UnitTable {
    std::array<char16_t, 0x10000> folded;
    std::array<std::int32_t, 0x10000> weight;
    UnitTable()
    {
        for (std::size_t u = 0; u < folded.size(); ++u) {
            if (inPlainBlock(char16_t(u))) {
                folded[u] = char16_t(u);
                weight[u] = 100000 + std::int32_t(u);
                continue;
            }
            const QChar f = foldChar(QChar(char16_t(u)));
            folded[u] = f.unicode();
            weight[u] = primaryWeight(f);
        }
    }
};

const UnitTable& unitTable()
{
    static const UnitTable table;
    return table;
}

// UTF-16 units of UTF-8 bytes, read as SQLite converts them: a lead byte takes every
// continuation byte after it; a value below 0x80, a surrogate or U+FFFE/U+FFFF becomes
// U+FFFD; a stray continuation byte stands for itself; past U+FFFF a surrogate pair.
class Utf8Units {
public:
    Utf8Units(const char* text, int length)
        : m_at(reinterpret_cast<const unsigned char*>(text)), m_end(m_at + std::max(length, 0))
    {
        while (m_end > m_at && m_end[-1] == ' ')
            --m_end;
    }
    bool atEnd() const { return m_low == 0 && m_at == m_end; }
    char16_t next()
    {
        if (m_low != 0) {
            const char16_t low = m_low;
            m_low = 0;
            return low;
        }
        std::uint32_t c = *m_at++;
        if (c >= 0xC0) {
            c = c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c < 0xF8 ? c & 0x07 : c < 0xFC ? c & 0x03 : c < 0xFE ? c & 0x01 : 0;
            while (m_at < m_end && (*m_at & 0xC0) == 0x80)
                c = (c << 6) + (0x3F & *m_at++);
            if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
                c = 0xFFFD;
        }
        if (c <= 0xFFFF)
            return char16_t(c);
        m_low = char16_t(((0xDC + ((c >> 8) & 0x03)) << 8) | (c & 0xFF));
        return char16_t(((0xD8 + (((c - 0x10000) >> 18) & 0x03)) << 8)
                        | ((((c >> 10) & 0x3F) + (((c - 0x10000) >> 10) & 0xC0)) & 0xFF));
    }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
    char16_t m_low = 0;
};

// The UTF-16 units of a text, its trailing blanks left out, read as Utf8Units reads.
class Utf16Units {
public:
    explicit Utf16Units(QStringView text) : m_at(text.utf16()), m_end(m_at + text.size())
    {
        while (m_end > m_at && m_end[-1] == u' ')
            --m_end;
    }
    bool atEnd() const { return m_at == m_end; }
    char16_t next() { return *m_at++; }

private:
    const char16_t* m_at;
    const char16_t* m_end;
};

// The order of two texts read unit by unit: the first letters that differ decide; a text that
// is the other's start comes first; with the same letters, the first accents that differ.
template <typename A, typename B>
int compareUnits(A& ra, B& rb)
{
    const UnitTable& units = unitTable();
    char16_t accentA = 0; // the first units whose letters agree but whose folded forms differ
    char16_t accentB = 0;
    while (!ra.atEnd() && !rb.atEnd()) {
        const char16_t ua = ra.next();
        const char16_t ub = rb.next();
        if (ua == ub)
            continue;
        const std::int32_t wa = units.weight[ua];
        const std::int32_t wb = units.weight[ub];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (accentA == accentB && units.folded[ua] != units.folded[ub]) {
            accentA = units.folded[ua];
            accentB = units.folded[ub];
        }
    }
    if (!ra.atEnd() || !rb.atEnd())
        return ra.atEnd() ? -1 : 1;
    if (accentA != accentB)
        return accentA < accentB ? -1 : 1;
    return 0;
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
bool matches(QStringView pattern, const std::vector<PatternStep>& steps, QStringView text)
{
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

void prepare()
{
    unitTable();
}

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
    Utf16Units ra(a);
    Utf16Units rb(b);
    return compareUnits(ra, rb);
}

int compareUtf8(const char* a, int lengthA, const char* b, int lengthB)
{
    Utf8Units ra(a, lengthA);
    Utf8Units rb(b, lengthB);
    return compareUnits(ra, rb);
}

// The letters' weights, three bytes each with a first byte above 0, then a 0 byte (a text
// that is the other's start ends first), then the folded units, two bytes each: the first
// accent that differs decides only between texts of the same letters, as in compareUnits.
QByteArray sortKeyUtf8(const char* text, int length)
{
    const UnitTable& units = unitTable();
    std::vector<char16_t> folded;
    folded.reserve(size_t(std::max(length, 0)));
    QByteArray key;
    key.reserve(std::max(length, 0) * 5 + 1);
    Utf8Units reader(text, length);
    while (!reader.atEnd()) {
        const char16_t u = reader.next();
        const std::uint32_t weight = std::uint32_t(units.weight[u]) + 0x10000;
        key.append(char(weight >> 16));
        key.append(char((weight >> 8) & 0xFF));
        key.append(char(weight & 0xFF));
        folded.push_back(units.folded[u]);
    }
    key.append('\0');
    for (char16_t f : folded) {
        key.append(char(f >> 8));
        key.append(char(f & 0xFF));
    }
    return key;
}

bool like(QStringView pattern, QStringView text, QChar escape)
{
    return matches(pattern, stepsOf(pattern, escape), text);
}

struct LikePattern::Steps {
    QString pattern; // sets are read from it
    std::vector<PatternStep> steps;
};

LikePattern::LikePattern(QStringView pattern, QChar escape)
    : m_escape(escape)
    , m_steps(std::make_unique<const Steps>(Steps{pattern.toString(), stepsOf(pattern, escape)}))
{
}

LikePattern::~LikePattern() = default;

bool LikePattern::matches(QStringView text) const
{
    return TurkishCollation::matches(m_steps->pattern, m_steps->steps, text);
}

} // namespace velmora::TurkishCollation
