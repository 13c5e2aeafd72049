/*
 * Checks, without dialog or server, the text work of SmsGateway: what is read out of a gateway's
 * answer, how a template becomes the document to send, and how the log file is named. The
 * functions are called on the class itself, so inputs stand beside the exact text expected.
 */
#include "forms/directory/SmsGateway.h"
#include "platform/Errors.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The whole answer must equal a code: 02 gives its message, the same digits with a line feed or a
// leading space give an empty text. So a credit answer whose first line is 02 is not taken for a
// status.
TEST(SmsGatewayTest, StatusCodesAreWholeAnswersOnly)
{
    const struct {
        const char* answer;
        const char* message;
    } cases[] = {
        {"01", "Hatalı Kullanıcı Adı/Parola"},
        {"02", "Yetersiz kredi"},
        {"16", "User başarıyla eklendi"},
        {"00", ""},
        {"17", ""},
        {"02\n", ""},
        {" 02", ""},
        {"120\nABC\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsGateway::statusMessage(QString::fromUtf8(c.answer)), QString::fromUtf8(c.message)) << c.answer;
}

// A piece counts only once its line feed has come: DEF without one is dropped, and a bare 120
// yields no credit. A carriage return before the line feed is not part of the piece.
TEST(SmsGatewayTest, CreditAnswerTakesOnlyPiecesEndedByALineFeed)
{
    const struct {
        const char* answer;
        const char* credit;
        QStringList originators;
    } cases[] = {
        {"120\nABC\nDEF\n", "120", {"ABC", "DEF"}},
        {"120\nABC\nDEF", "120", {"ABC"}},
        {"120\r\nABC\r\n", "120", {"ABC"}},
        {"120", "", {}},
        {"", "", {}},
        {"\n", "", {}},
    };
    for (const auto& c : cases) {
        const SmsCredit credit = SmsGateway::parseCredit(QString::fromUtf8(c.answer));
        EXPECT_EQ(credit.credit, QString::fromUtf8(c.credit)) << c.answer;
        EXPECT_EQ(credit.originators, c.originators) << c.answer;
    }
}

TEST(SmsGatewayTest, AnAnswerThatIsNoTextCannotBeRead)
{
    for (const QString& answer : {QStringLiteral("120\n\u0001\n"), QString(QChar::ReplacementCharacter) + QStringLiteral("\n")}) {
        try {
            SmsGateway::parseCredit(answer);
            // Reached only when parseCredit returns normally; without it a missing exception would
            // let the test pass.
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
        }
    }
}

TEST(SmsGatewayTest, TemplateValuesAreEscapedAndTheLogIsNamedByTheDayNumber)
{
    EXPECT_EQ(SmsGateway::fillTemplate(QStringLiteral("<a>[MESAJ]</a><b>[MESAJ]</b><c>[TELNO]</c>[mesaj]"),
                                       {{QStringLiteral("MESAJ"), QStringLiteral("a&b <c> \"d\" 'e'")},
                                        {QStringLiteral("TELNO"), QStringLiteral("0555")}}),
              QStringLiteral("<a>a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;</a><b>a&amp;b &lt;c&gt; &quot;d&quot; "
                             "&apos;e&apos;</b><c>0555</c>[mesaj]"));
    // The digits are the days since 30 December 1899, here 42068, and then the thousandths of the
    // day: noon is 500, one second past midnight 000.
    EXPECT_EQ(SmsGateway::logName(QDateTime(QDate(2015, 3, 5), QTime(12, 0))), QStringLiteral("SMS42068500.Txt"));
    EXPECT_EQ(SmsGateway::logName(QDateTime(QDate(2015, 3, 5), QTime(0, 0, 1))), QStringLiteral("SMS42068000.Txt"));
}

// Only placeholders of the template itself count, not those a value brings in. Replacing value by
// value would fail here: with UNAME as user[PWD], the later PWD step would write the password into
// the user name.
TEST(SmsGatewayTest, EachPlaceholderOfTheTemplateIsFilledOnceAndNoValueIsFilledAgain)
{
    const QString message = QStringLiteral("<SMS><k>[UNAME]</k><s>[PWD]</s><b>[KONU]</b><m>[MESAJ]</m><t>[TELNO]</t></SMS>");
    const struct {
        const char* templateText;
        QList<QPair<QString, QString>> values;
        const char* expected;
    } cases[] = {
        {nullptr, {{"UNAME", "u"}, {"PWD", "p"}, {"KONU", "[MESAJ]"}, {"MESAJ", "gizli"}, {"TELNO", "1"}},
         "<SMS><k>u</k><s>p</s><b>[MESAJ]</b><m>gizli</m><t>1</t></SMS>"},
        {nullptr, {{"UNAME", "u"}, {"PWD", "p"}, {"KONU", "k"}, {"MESAJ", "look [TELNO]"}, {"TELNO", "0555"}},
         "<SMS><k>u</k><s>p</s><b>k</b><m>look [TELNO]</m><t>0555</t></SMS>"},
        {nullptr, {{"UNAME", "user[PWD]"}, {"PWD", "sifre"}, {"KONU", "k"}, {"MESAJ", "m"}, {"TELNO", "1"}},
         "<SMS><k>user[PWD]</k><s>sifre</s><b>k</b><m>m</m><t>1</t></SMS>"},
        {"[[MESAJ]] [x [MESAJ", {{"MESAJ", "m"}}, "[m] [x [MESAJ"},
        {"[mesaj][MESAJ][]", {{"MESAJ", "[MESAJ]"}}, "[mesaj][MESAJ][]"},
    };
    for (const auto& c : cases) {
        const QString templateText = c.templateText ? QString::fromUtf8(c.templateText) : message;
        EXPECT_EQ(SmsGateway::fillTemplate(templateText, c.values), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(SmsGatewayTest, AControlCharacterOfAValueLeavesTheDocumentWellFormed)
{
    // Text pasted from a word processor carries a vertical tab for its line breaks.
    const QString document = SmsGateway::fillTemplate(QStringLiteral("<sms><msg>[MESAJ]</msg></sms>"),
                                                      {{QStringLiteral("MESAJ"), QStringLiteral("Oda\x0bhazır\x01 & <b>\r\nx")}});
    // The vertical tab and the \x01 each become a space, hence two before the ampersand, while CR
    // and LF are allowed in XML and stay.
    EXPECT_EQ(document, QStringLiteral("<sms><msg>Oda hazır  &amp; &lt;b&gt;\r\nx</msg></sms>"));
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

} // namespace
} // namespace velmora
