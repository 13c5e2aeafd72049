// The collation's order against the first routine, which folded both texts into new strings
// and compared those: the comparison that allocates nothing must sort every text alike.

#include "core/data/TurkishCollation.h"

#include <gtest/gtest.h>
#include <string_view>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// The first routine, kept as it was.
namespace reference {

QChar foldChar(QChar c)
{
    if (c == QLatin1Char('i'))
        return QChar(char16_t(0x0130));
    if (c == QChar(char16_t(0x0131)))
        return QLatin1Char('I');
    return c.toUpper();
}

int primaryWeight(QChar c)
{
    const char16_t u = c.unicode();
    auto letter = [](char base, int extra) { return 2000 + (base - 'A') * 4 + extra; };
    switch (u) {
    case 0x00C7: return letter('C', 2);
    case 0x011E: return letter('G', 2);
    case 0x0130: return letter('I', 2);
    case 0x00D6: return letter('O', 2);
    case 0x015E: return letter('S', 2);
    case 0x00DC: return letter('U', 2);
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

QString fold(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    QString out;
    for (QChar c : text.left(end))
        out.append(foldChar(c));
    return out;
}

int compare(QStringView a, QStringView b)
{
    const QString fa = fold(a);
    const QString fb = fold(b);
    const qsizetype n = std::min(fa.size(), fb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = primaryWeight(fa.at(i));
        const int wb = primaryWeight(fb.at(i));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (fa.size() != fb.size())
        return fa.size() < fb.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        if (fa.at(i) != fb.at(i))
            return fa.at(i).unicode() < fb.at(i).unicode() ? -1 : 1;
    }
    return 0;
}

} // namespace reference

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Whether SQLite reads the text's UTF-8 back as the same units: no lone surrogate, no
// U+FFFE or U+FFFF (SQLite reads those as U+FFFD).
bool sameInUtf8(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            return false;
    }
    return true;
}

int utf8Sign(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return sign(TurkishCollation::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size())));
}

QString text(std::u16string_view units)
{
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

TEST(TurkishCollationOrder, PairsSortAsTheFoldingRoutineSortedThem)
{
    using namespace std::literals;
    const std::u16string_view pairs[][2] = {
        {u""sv, u""sv},
        {u""sv, u" "sv},
        {u""sv, u"a"sv},
        {u"  "sv, u"\0"sv},
        {u"a\0b"sv, u"a\0c"sv},
        {u"a\0"sv, u"a"sv},
        {u"a\0"sv, u"a "sv},
        {u"\0"sv, u"\x01"sv},
        {u"sistem"sv, u"SİSTEM"sv},
        {u"sistem"sv, u"SISTEM"sv},
        {u"ışık"sv, u"IŞIK"sv},
        {u"ışık"sv, u"işik"sv},
        {u"İi"sv, u"ıI"sv},
        {u"çay"sv, u"cay"sv},
        {u"Çay"sv, u"day"sv},
        {u"öz"sv, u"Oz"sv},
        {u"ÖZET"sv, u"özet "sv},
        {u"şeker"sv, u"Seker"sv},
        {u"ğ"sv, u"h"sv},
        {u"Ğ"sv, u"g"sv},
        {u"ü"sv, u"v"sv},
        {u"café"sv, u"CAFE"sv},
        {u"café"sv, u"cafe\u0301"sv},
        {u"CAFÉ"sv, u"cafè"sv},
        {u"Ångström"sv, u"angstrom"sv},
        {u"a9"sv, u"aa"sv},
        {u"10"sv, u"9"sv},
        {u"1.5"sv, u"1,5"sv},
        {u"a-b"sv, u"a_b"sv},
        {u"[x]"sv, u"{x}"sv},
        {u"ab"sv, u"abc"sv},
        {u"abc  "sv, u"ABC"sv},
        {u" abc"sv, u"abc"sv},
        {u"abc\t"sv, u"abc"sv},
        {u"straße"sv, u"STRASSE"sv},
        {u"ﬁ"sv, u"FI"sv},
        {u"Ω"sv, u"ω"sv},
        {u"日本"sv, u"中国"sv},
        {u"\U0001F600"sv, u"\U0001F601"sv},
        {u"\xD800"sv, u"\xDBFF"sv},
        {u"\xFFFF"sv, u"\xFFFE"sv},
        {u"\u00A0"sv, u" "sv},
    };
    for (const auto& pair : pairs) {
        const QString a = text(pair[0]);
        const QString b = text(pair[1]);
        for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a), std::pair(a, a)}) {
            EXPECT_EQ(sign(TurkishCollation::compare(x, y)), sign(reference::compare(x, y)))
                << x.toStdString() << " vs " << y.toStdString();
            if (sameInUtf8(x) && sameInUtf8(y)) {
                EXPECT_EQ(utf8Sign(x, y), sign(reference::compare(x, y)))
                    << "UTF-8 " << x.toStdString() << " vs " << y.toStdString();
            }
        }
    }
}

// Every UTF-16 unit against a few letters whose order or folding is Turkish: a unit weighed
// or folded otherwise than before sorts on the wrong side of one of them.
TEST(TurkishCollationOrder, EveryUnitSortsAsBefore)
{
    const QString marks[] = {QStringLiteral("i"), QStringLiteral("I"), QStringLiteral("İ"), QStringLiteral("ç"),
                             QStringLiteral("é"), QStringLiteral("5"), QStringLiteral("~"), QStringLiteral("中")};
    int wrong = 0;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString unit{QChar(char16_t(u))};
        for (const QString& mark : marks) {
            if (sign(TurkishCollation::compare(unit, mark)) != sign(reference::compare(unit, mark))
                && ++wrong < 10) {
                ADD_FAILURE() << "U+" << std::hex << unsigned(u) << " vs " << mark.toStdString();
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// All texts of up to two units from an alphabet of letters, case, accents and blanks,
// each pair in both orders.
TEST(TurkishCollationOrder, ShortTextsSortAsBefore)
{
    const QString alphabet = QString::fromUtf8("aAiIİıçÇéE 0\t");
    QStringList texts{QString()};
    for (int length = 1; length <= 2; ++length) {
        const QStringList shorter = texts;
        for (const QString& t : shorter) {
            if (t.size() == length - 1)
                for (QChar c : alphabet)
                    texts.append(t + c);
        }
    }
    int wrong = 0;
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            const int expected = sign(reference::compare(a, b));
            if ((sign(TurkishCollation::compare(a, b)) != expected || utf8Sign(a, b) != expected) && ++wrong < 10)
                ADD_FAILURE() << a.toStdString() << " vs " << b.toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

// SQLite hands the comparison UTF-8 bytes; malformed ones sort as SQLite's own conversion to
// UTF-16 read them, which is what the comparison was given before.
TEST(TurkishCollationOrder, MalformedUtf8SortsAsSqliteConvertsIt)
{
    struct Case {
        QByteArray bytes;
        std::u16string_view units; // as SQLite converts the bytes
    };
    using namespace std::literals;
    const Case cases[] = {
        {"a\xC3", u"a\xFFFD"sv},          // a lead byte at the end
        {"\xC3z", u"\xFFFDz"sv},           // a lead byte without its continuation
        {"\x80i", u"\x80i"sv},             // a stray continuation byte
        {"\xC0\xAF", u"\xFFFD"sv},         // an overlong "/"
        {"\xED\xA0\x80", u"\xFFFD"sv},     // an encoded surrogate
        {"\xEF\xBF\xBF", u"\xFFFD"sv},     // U+FFFF
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"sv},
        {"\xC3\xA7\xC3", u"\x00E7\xFFFD"sv},
        {"\xF4\x90\x80\x80", u"\xD800\xDC00"sv}, // past U+10FFFF
    };
    const QString others[] = {QString(), QStringLiteral("a"), QStringLiteral("I"), QStringLiteral("z"),
                              QStringLiteral("\uFFFD"), QStringLiteral("\u00E7"), QStringLiteral("\U0001F600")};
    for (const Case& c : cases) {
        const QString converted = text(c.units);
        for (const QString& other : others) {
            const QByteArray o = other.toUtf8();
            EXPECT_EQ(sign(TurkishCollation::compareUtf8(c.bytes.constData(), int(c.bytes.size()), o.constData(),
                                                         int(o.size()))),
                      sign(reference::compare(converted, other)))
                << c.bytes.toHex().toStdString() << " vs " << other.toStdString();
        }
    }
}

// The byte key orders every pair of texts as the comparison does: the short texts above, the
// pairs of the first test and a few texts of several letters.
TEST(TurkishCollationOrder, SortKeysCompareAsTheTexts)
{
    const QString alphabet = QString::fromUtf8("aAiIİıçÇéE 0\t\u00E7\U0001F600");
    QStringList texts{QString()};
    for (int length = 1; length <= 2; ++length) {
        const QStringList shorter = texts;
        for (const QString& t : shorter) {
            if (t.size() == length - 1)
                for (QChar c : alphabet)
                    texts.append(t + c);
        }
    }
    texts << QString::fromUtf8("ışık") << QString::fromUtf8("IŞIK  ") << QString::fromUtf8("işik")
          << QString::fromUtf8("İSTANBUL") << QString::fromUtf8("istanbul") << QString::fromUtf8("Istanbul")
          << QStringLiteral("100") << QStringLiteral("1000") << QStringLiteral("99") << QString::fromUtf8("café")
          << QStringLiteral("cafe") << QString::fromUtf8("çay") << QStringLiteral("day") << QString::fromUtf8("Ω");
    const auto key = [](const QString& t) {
        const QByteArray u = t.toUtf8();
        return TurkishCollation::sortKeyUtf8(u.constData(), int(u.size()));
    };
    int wrong = 0;
    for (const QString& a : texts) {
        const QByteArray ka = key(a);
        for (const QString& b : texts) {
            const QByteArray kb = key(b);
            // As SQLite compares blobs: bytes unsigned, a key that is the other's start first.
            const int bytes = sign(std::string_view(ka.constData(), size_t(ka.size()))
                                       .compare(std::string_view(kb.constData(), size_t(kb.size()))));
            if (bytes != utf8Sign(a, b) && ++wrong < 10)
                ADD_FAILURE() << a.toStdString() << " vs " << b.toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
