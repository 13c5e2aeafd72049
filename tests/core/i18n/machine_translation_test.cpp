#include "core/i18n/MachineTranslation.h"
#include "support/net/FtpStandIn.h"
#include "support/net/HttpStandIn.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::HttpStandIn;

TEST(MachineTranslationTest, TextIsPercentEncodedWholeAsUtf8)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"ÇIKIŞ YAP", "%C3%87IKI%C5%9E%20YAP"},
        {"çıkış yap", "%C3%A7%C4%B1k%C4%B1%C5%9F%20yap"},
        {"Üğİöü", "%C3%9C%C4%9F%C4%B0%C3%B6%C3%BC"},
        {"Kayıt & Çıkış", "Kay%C4%B1t%20%26%20%C3%87%C4%B1k%C4%B1%C5%9F"},
        {"%50 #1 +2", "%2550%20%231%20%2B2"},
        {"a-b_c.d~e", "a-b_c.d~e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncodeTurkish(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded)) << c.text;
}

TEST(MachineTranslationTest, TranslationIsTakenFromTheAnswer)
{
    const struct {
        const char* answer;
        const char* translation;
    } cases[] = {
        {R"({"data":{"translations":[{"translatedText":"Record & Exit"}]}})", "Record & Exit"},
        {R"({"data":{"translations":[{"translatedText":"first"},{"translatedText":"second"}]}})", "first"},
        {R"({"data":{"translations":[{"translatedText":"a \"b\" c \u00c7"}]}})", "a \"b\" c Ç"},
        {R"({"error":{"code":400}})", ""},
        {R"(<p>"translatedText": "from text" and "translatedText": "later"</p>)", "from text"},
        {"garbage", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTranslatedText(QString::fromUtf8(c.answer)), QString::fromUtf8(c.translation)) << c.answer;
}

class TranslateViaWebTest : public ::testing::Test {
protected:
    TranslateViaWebTest() { SetMachineTranslationEndpoint(server.baseUrl(), Key); }
    ~TranslateViaWebTest() override { ResetMachineTranslationEndpoint(); }

    const QString Key = QStringLiteral("AIzaTest_Key-0123456789abcdefghijklmnop");
    HttpStandIn server;
};

TEST_F(TranslateViaWebTest, SendsTheTextAndReturnsItsTranslation)
{
    server.answer(200, R"({"data":{"translations":[{"translatedText":"Record & Exit"}]}})");
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt & Çıkış")),
              QStringLiteral("Record & Exit"));

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const QUrl url(QString::fromLatin1(requests[0].target));
    EXPECT_EQ(url.path(), QStringLiteral("/language/translate/v2"));
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QStringList keys;
    for (const auto& item : items)
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{"format", "key", "source", "target", "q"}));
    EXPECT_EQ(items[0].second, QStringLiteral("text"));
    EXPECT_EQ(items[1].second, Key);
    EXPECT_EQ(items[2].second, QStringLiteral("TR"));
    EXPECT_EQ(items[3].second, QStringLiteral("EN"));
    EXPECT_EQ(items[4].second, QStringLiteral("Kayıt & Çıkış"));
    EXPECT_TRUE(requests[0].header("Accept").startsWith("text/html,"));
}

TEST_F(TranslateViaWebTest, NothingIsSentWithoutTextLanguagesOrService)
{
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("   ")), QString());
    EXPECT_EQ(TranslateViaWeb(QString(), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QString(), QStringLiteral("Kayıt")), QString());
    SetMachineTranslationEndpoint(server.baseUrl(), QString());
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());
    SetMachineTranslationEndpoint(QString(), Key);
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TranslateViaWebTest, FailuresGiveAnEmptyTranslation)
{
    server.answer(200, "garbage", "text/plain");
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());
    server.answer(403, R"({"data":{"translations":[{"translatedText":"not this"}]}})");
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());

    SetMachineTranslationEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(test::ClosedLocalPort()), Key);
    EXPECT_EQ(TranslateViaWeb(QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("Kayıt")), QString());
}

} // namespace
} // namespace velmora
