/*
 * Fixes the exact Turkish wording of amounts at three levels: a group of three digits, a whole
 * number, and money in lira and kuruş. Blanks count in the comparison: words such as " bir" carry
 * a leading one, while "yüz" and "Bin" for a single hundred or thousand do not.
 */
#include "core/util/AmountInWords.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

struct WordsCase {
    double amount;
    const char* words;
};

TEST(AmountInWords, WritesWholeAmountsInTurkishWords)
{
    // A single hundred or thousand is written without " bir": 1100 gives "Binyüz". Other numbers
    // go group by group: 12345 splits into 12 and 345, " on iki bin" and " üçyüz kırk beş".
    const WordsCase cases[] = {
        {1, " bir"},
        {10, " on"},
        {100, "yüz"},
        {215, " ikiyüz on beş"},
        {1000, "Bin"},
        {1100, "Binyüz"},
        {1999, "Bin dokuzyüz doksan dokuz"},
        {2025, " iki bin yirmi beş"},
        {12345, " on iki bin üçyüz kırk beş"},
        {100000, "yüz bin"},
        {1000000, " bir milyon"},
        {1001001, " bir milyonBin bir"},
        {7000000000.0, " yedi milyar"},
        {2000000000000.0, " iki trilyon"},
        {999999999999999.0, " dokuzyüz doksan dokuz trilyon dokuzyüz doksan dokuz milyar dokuzyüz doksan dokuz "
                            "milyon dokuzyüz doksan dokuz bin dokuzyüz doksan dokuz"},
        {12.5, " on üç"}, // rounded to a whole number, halves away from zero
        {12.49, " on iki"},
        {0.4, ""},
        {0, ""},
        {-5, ""},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(SayiyiYaziyaCevir(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountInWords, AnAmountOfFifteenDigitsOrMoreLosesItsLeadingDigits)
{
    // Both numbers have sixteen digits, of which the last fifteen are put into words. In the first
    // these are all zeros and the text is empty; in the second a 5 remains.
    EXPECT_EQ(SayiyiYaziyaCevir(1000000000000000.0), QString());
    EXPECT_EQ(SayiyiYaziyaCevir(3000000000000005.0), QStringLiteral(" beş"));
}

TEST(AmountInWords, ThreeDigitGroups)
{
    const std::pair<const char*, const char*> cases[] = {
        {"000", ""}, {"001", " bir"}, {"010", " on"}, {"100", "yüz"}, {"101", "yüz bir"},
        {"900", " dokuzyüz"}, {"468", " dörtyüz altmış sekiz"},
    };
    for (const auto& [digits, words] : cases)
        EXPECT_EQ(UcluYaziya(QString::fromLatin1(digits)), QString::fromUtf8(words)) << digits;
}

TEST(AmountInWords, MoneyInLiraAndKurusRoundedOnTheDecimalValue)
{
    // Halves of a kuruş go to the even number: 2.025 is 202.5 kuruş and becomes 202, while 2.0251
    // becomes 203. Zero lira leaves just "TL".
    const WordsCase cases[] = {
        {7.996, "Sekiz TL"},            // 99.6 kuruş round to a whole lira
        {12.5, "On iki TL- elli KR"},
        {0, "TL"},
        {1.005, "Bir TL"},               // half a kuruş to the even 0, though 1.005 lies below it in binary
        {2.015, "İki TL- iki KR"},       // half to the even 2, though 2.015 lies below it in binary
        {2.025, "İki TL- iki KR"},
        {2.0251, "İki TL- üç KR"},
        {0.01, "TL- bir KR"},
        {1999.99, "Bin dokuzyüz doksan dokuz TL- doksan dokuz KR"},
        {-3.5, "TL"},                    // negative amounts have no words
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(AmountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountInWords, TakesItsWholeNumberWordsFromTheGivenRoutine)
{
    // The routine is called for both parts, here with 12 and 50. Its leading blank is dropped at
    // the start of the text but kept before the kuruş.
    const auto digits = [](double whole) { return QStringLiteral(" <%1>").arg(qint64(whole)); };
    EXPECT_EQ(AmountInWords(12.5, digits), QStringLiteral("<12> TL- <50> KR"));
}

} // namespace
} // namespace velmora
