/*
 * Tests the SMS dialog TFSendSMS against a local HTTP server that plays the gateway. Two settings
 * choose among three ways of sending: a form post, an XML post, or an XML request sent as GET when
 * both are off. The dialog reads its settings when it is made, so they are stored first; then
 * fields and server answers are prepared and a button is clicked. What counts afterwards is the
 * requests received, the texts shown and, for a bulk send, the log and the editor start. Bulk
 * sends take their recipients from the rows selected in a directory form.
 */
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/SettingsStore.h"
#include "forms/directory/SmsGateway.h"
#include "forms/directory/TFRehber.h"
#include "forms/directory/TFSendSMS.h"
#include "forms/directory/DirectoryTestSupport.h"
#include "forms/stddev/ListGridView.h"
#include "support/net/HttpStandIn.h"

#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::HttpStandIn;

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class SendSmsTest : public ::testing::Test {
protected:
    SendSmsTest()
    {
        RightsActive = false;
        MdiMode = false;
        // The log name is kept outside the dialog and outlives it, so it is cleared before and
        // after each test; otherwise a later test could find the name of an earlier one.
        SmsLogName().clear();
    }
    ~SendSmsTest() override { SmsLogName().clear(); }

    // Settings of the way, then the dialog (which reads them when it is made).
    std::unique_ptr<TFSendSMS> dialog(const char* urlPost, const char* xmlPost, TFRehber* directory = nullptr)
    {
        // 1 in the first switch gives the form post whatever the second says, 0 and 1 the XML
        // post, 0 and 0 the XML request.
        SetConfig(QStringLiteral("CRMSMS"), QStringLiteral("URL Post SMS Aktif"), QLatin1String(urlPost));
        SetConfig(QStringLiteral("CRMSMS"), QStringLiteral("XML Post SMS Aktif"), QLatin1String(xmlPost));
        SetConfig(QStringLiteral("CRMSMS"), QStringLiteral("URL Post SMS Adresi"), server.baseUrl() + "/gonder");
        SetConfig(QStringLiteral("CRMSMS"), QStringLiteral("URL Bakiye SMS Adresi"), server.baseUrl() + "/kredi");
        auto form = std::make_unique<TFSendSMS>(directory);
        // As the directory runs it: modally, freed by its caller.
        form->setAttribute(Qt::WA_ShowModal);
        // Set on the gateway itself once the dialog exists. The short limit below lets a request
        // to a silent server end after about a second.
        form->gateway().settings().requestAddress = server.baseUrl() + "/istek";
        form->gateway().setXmlTimeoutMs(1000);
        return form;
    }
    // The company holds a non-ASCII letter and an ampersand, so a request shows whether its values
    // were encoded or escaped.
    static void fillAccount(TFSendSMS& form)
    {
        form.txtUser->setText(QStringLiteral("u"));
        form.txtPw->setText(QStringLiteral("p"));
        form.txtCompany->setText(QStringLiteral("Şirket&Co"));
    }
    QString logPath() { return env.folder().filePath(QStringLiteral("Actions/") + SmsLogName()); }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    test::RecordedStarts starts;
    HttpStandIn server;
};

// With both switches on the form post is used. The credit query and the message differ in apiNo, 2
// for the query and 1 for the message.
TEST_F(SendSmsTest, FormPostSendsUrlEncodedFieldsAndWinsOverTheXmlPost)
{
    auto form = dialog("1", "1");
    fillAccount(*form);
    server.answer(200, "250", "text/plain");
    form->btnGetCreditOriginator->click();
    EXPECT_EQ(form->txtCredit->text(), "250");
    form->cmbOriginator->setCurrentText(QStringLiteral("OTEL"));
    form->memMsg->setPlainText(QStringLiteral("Şu an\nhazır"));
    form->txtGSMNu->setText(QStringLiteral("05551112233"));
    form->btnSend->click();

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/gonder");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "apiNo=2&user=u&pass=p");
    // Ş becomes the UTF-8 pair %C5%9E, a space a plus, and each line ends in %0D%0A, even the last
    // one, which had no break in the box.
    EXPECT_EQ(requests[1].body, "apiNo=1&user=u&pass=p&mesaj=%C5%9Eu+an%0D%0Ahaz%C4%B1r%0D%0A&numaralar=05551112233"
                                "&baslik=OTEL");
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

// Query and message go to addresses of their own, /kredi and /gonder. The company goes out as the
// title, and values are escaped for XML, so a&b <1> is sent as a&amp;b &lt;1&gt;.
TEST_F(SendSmsTest, XmlPostFillsTheTemplatesWithEscapedValuesAndTheCompanyAsTitle)
{
    auto form = dialog("0", "1");
    fillAccount(*form);
    server.answer(200, "75", "text/xml");
    form->btnGetCreditOriginator->click();
    EXPECT_EQ(form->txtCredit->text(), "75");
    form->memMsg->setPlainText(QStringLiteral("a&b <1>"));
    form->txtGSMNu->setText(QStringLiteral("0555"));
    form->btnSend->click(); // no originator needed in this way

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(requests[0].target, "/kredi");
    EXPECT_EQ(requests[0].body, "<RAPOR><oturum><kullanici>u</kullanici><sifre>p</sifre></oturum></RAPOR>");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/gonder");
    EXPECT_EQ(QString::fromUtf8(requests[1].body),
              "<SMS><oturum><kullanici>u</kullanici><sifre>p</sifre></oturum><mesaj><baslik>Şirket&amp;Co</baslik>"
              "<metin>a&amp;b &lt;1&gt;\r\n</metin><alicilar>0555</alicilar></mesaj></SMS>");
}

// User name and company are joined by a hyphen in one element, and Action is 4 for the credit
// query and 0 for a message.
TEST_F(SendSmsTest, XmlRequestIsAGetWhoseBodyIsTheDocument)
{
    auto form = dialog("0", "0");
    fillAccount(*form);
    server.answer(200, "120\nABC\nDEF\n", "text/plain");
    form->btnGetCreditOriginator->click();
    // Asked twice on purpose: if the box were not emptied in between, it would hold ABC and DEF
    // twice.
    form->btnGetCreditOriginator->click();
    EXPECT_EQ(form->txtCredit->text(), "120");
    EXPECT_EQ(comboItems(form->cmbOriginator), (QStringList{"ABC", "DEF"})) << "emptied before each query";
    EXPECT_EQ(form->cmbOriginator->currentText(), "ABC");

    form->memMsg->setPlainText(QStringLiteral("Merhaba"));
    form->txtGSMNu->setText(QStringLiteral("0555"));
    server.answer(200, "OK", "text/plain");
    form->btnSend->click();

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/istek");
    EXPECT_EQ(QString::fromUtf8(requests[0].body),
              "<MainReportRoot><UserName>u-Şirket&amp;Co</UserName><PassWord>p</PassWord><Action>4</Action>"
              "</MainReportRoot>");
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(QString::fromUtf8(requests[2].body),
              "<MainmsgBody><UserName>u-Şirket&amp;Co</UserName><PassWord>p</PassWord><Action>0</Action>"
              "<Mesgbody>Merhaba\r\n</Mesgbody><Numbers>0555</Numbers><Originator></Originator><SDate></SDate>"
              "</MainmsgBody>");
    EXPECT_TRUE(QDir(env.folder().filePath(QStringLiteral("Actions"))).entryList({QStringLiteral("SMS*")}).isEmpty())
        << "no log before a bulk send";
}

// A status code shows its message and leaves the former credit and originators alone. An answer
// that is no status code replaces them, even when no complete piece can be read from it.
TEST_F(SendSmsTest, AStatusCodeOrAnAnswerWithoutLineFeedChangesTheCreditAsTheGatewaySays)
{
    auto form = dialog("0", "0");
    fillAccount(*form);
    server.answer(200, "120\nABC\n", "text/plain");
    form->btnGetCreditOriginator->click();

    server.answer(200, "02", "text/plain");
    form->btnGetCreditOriginator->click();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Yetersiz kredi"});
    EXPECT_EQ(form->txtCredit->text(), "120");
    EXPECT_EQ(comboItems(form->cmbOriginator), QStringList{"ABC"});

    // Without a line feed the 120 is an unfinished piece, so credit and list both end up empty.
    server.answer(200, "120", "text/plain");
    form->btnGetCreditOriginator->click();
    EXPECT_EQ(form->txtCredit->text(), "");
    EXPECT_EQ(form->cmbOriginator->count(), 0);
    EXPECT_EQ(form->cmbOriginator->currentText(), "");
}

// A failed request shows two texts, first the step and then the caller's message. A refused
// connection fails at sending (285), a silent server or a status of 500 at the answer (287). An
// answer that arrives but holds a control character gives one text only (397).
TEST_F(SendSmsTest, FailingGatewaysShowTheirStepAndTheCallersMessage)
{
    const struct {
        const char* way; // "form", "xml request"
        int status;      // 0: silent; -1: nobody listening
        QStringList shown;
    } cases[] = {
        {"xml request", 500, {"Dönüş bilgisi alınamadı. (287)", "Sunucudan bilgi alınamıyor. (393)"}},
        {"xml request", 0, {"Dönüş bilgisi alınamadı. (287)", "Sunucudan bilgi alınamıyor. (393)"}},
        {"xml request", -1, {"Sorgu bilgisi gönderilemedi. (285)", "Sunucudan bilgi alınamıyor. (393)"}},
        {"xml request", 200, {"Rapor bilgisi işlenemiyor. (397)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " " << c.status);
        env.prompter().dialogs.clear();
        auto form = dialog("0", "0");
        fillAccount(*form);
        // Nothing is expected to listen on port 1 of the local machine, so the connection itself
        // fails.
        if (c.status == -1)
            form->gateway().settings().requestAddress = QStringLiteral("http://127.0.0.1:1/istek");
        else if (c.status == 0)
            server.answerNext(0, "");
        else
            server.answerNext(c.status, c.status == 200 ? "12\n\x02X\n" : "hata");
        form->btnGetCreditOriginator->click();
        EXPECT_EQ(env.prompter().shownTexts(), c.shown);
        EXPECT_EQ(form->txtCredit->text(), "");
    }
}

// The text names the address that could not be reached. With an empty address it names the setting
// to fill in instead.
TEST_F(SendSmsTest, AFormPostThatReachesNoPageSaysWhichAndAnEmptyAddressSendsNothing)
{
    auto form = dialog("1", "0");
    fillAccount(*form);
    form->gateway().settings().postAddress = QStringLiteral("http://127.0.0.1:1/gonder");
    form->btnGetCreditOriginator->click();
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).startsWith("<http://127.0.0.1:1/gonder> Sayfa Açılamadı."))
        << env.prompter().shownTexts().at(0).toStdString();

    env.prompter().dialogs.clear();
    form->gateway().settings().postAddress.clear();
    form->btnGetCreditOriginator->click();
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).contains("URL Post SMS Adresi"));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The rows are changed by SQL, past SetConfig, so the cache can still hold the old values. The
// second dialog has to read the table again to arrive at the form post.
TEST_F(SendSmsTest, SettingsChangedInTheTableAreReadWhenTheDialogOpens)
{
    // Without an active cache there would be no old value to get past, and the test would prove
    // nothing.
    ASSERT_TRUE(ConfigCacheActive);
    auto first = dialog("0", "0");
    EXPECT_EQ(first->gateway().settings().way(), SmsWay::XmlRequest);
    env.run({"UPDATE CONFIG SET VALUESTR = '1' WHERE SECTIONSTR = 'CRMSMS' AND KEYNAME = 'URL Post SMS Aktif'",
             "UPDATE CONFIG SET VALUESTR = 'http://sms.test/yeni' WHERE SECTIONSTR = 'CRMSMS' "
             "AND KEYNAME = 'URL Post SMS Adresi'"});
    TFSendSMS second;
    EXPECT_EQ(second.gateway().settings().way(), SmsWay::FormPost);
    EXPECT_EQ(second.gateway().settings().postAddress, "http://sms.test/yeni");
}

// Only the first missing thing is reported, in the order account, credit and originator, message,
// number. Each step fills in one more and expects the next text, and no request leaves in the
// meantime.
TEST_F(SendSmsTest, SendChecksAskForWhatIsMissingInOrder)
{
    auto form = dialog("0", "0");
    const auto shownAfterSend = [&] {
        env.prompter().dialogs.clear();
        form->btnSend->click();
        return env.prompter().shownTexts();
    };
    EXPECT_EQ(shownAfterSend(), QStringList{"Lütfen kullanıcı bilgilerinizi tam olarak giriniz"});
    fillAccount(*form);
    EXPECT_EQ(shownAfterSend(),
              QStringList{"Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız"});
    form->txtCredit->setText(QStringLiteral("5"));
    form->cmbOriginator->setCurrentText(QStringLiteral("OTEL"));
    EXPECT_EQ(shownAfterSend(), QStringList{"Lütfen mesajınızı giriniz"});
    form->memMsg->setPlainText(QStringLiteral("x"));
    EXPECT_EQ(shownAfterSend(), QStringList{"Lütfen telefon numarasını giriniz"});
    EXPECT_TRUE(server.requests().isEmpty());
}

// Puts three contacts into an open directory form and selects them all. The middle one has no
// mobile number, so a bulk send has two recipients. As a member of the derived class, the
// directory is destroyed before the environment it works on.
class BulkSmsTest : public SendSmsTest {
protected:
    BulkSmsTest()
    {
        // Noon on this day gives the log name SMS42068500.Txt.
        env.clock().setNow(QDateTime(QDate(2015, 3, 5), QTime(12, 0)));
        env.run({"INSERT INTO REHBER (ADISOYADI, CEPTEL) VALUES ('Ayşe', '05551')",
                 "INSERT INTO REHBER (ADISOYADI, CEPTEL) VALUES ('Bora', NULL)",
                 "INSERT INTO REHBER (ADISOYADI, CEPTEL) VALUES ('Cem', '05553')"});
        // A stored password keeps the bulk send from asking for one.
        SetConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
        directory.show();
        QTableView* table = directory.DBG->table();
        for (int row = 0; row < 3; ++row)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TFRehber directory;
};

// After the question comes one credit query, then one request per number: Cem, then Ayşe, with
// Bora passed over. The log takes the message first and the numbers after it, and is opened at the
// end.
TEST_F(BulkSmsTest, SendsOnceToEachSelectedMobileAndLogsMessageAndNumbers)
{
    auto form = dialog("0", "0", &directory);
    form->memMsg->setPlainText(QStringLiteral("Yarın kapalıyız"));
    env.prompter().results = {ModalResult::Ok};
    // An answer for the next request is used up before the standing one, so the credit query gets
    // these lines and both sends get OK.
    server.answerNext(200, "30\nOTEL\n");
    server.answer(200, "OK", "text/plain");
    form->BitBtn1->click();

    EXPECT_EQ(SmsLogName(), "SMS42068500.Txt");
    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(requests[1].body.contains("<Numbers>05553</Numbers>")) << "last selected first";
    EXPECT_TRUE(requests[2].body.contains("<Numbers>05551</Numbers>"));
    EXPECT_EQ(test::actionLogValues(logPath()), (QStringList{"Yarın kapalıyız", "05553", "05551"}));
    ASSERT_EQ(starts.starts.size(), 1u);
    EXPECT_EQ(starts.starts[0].second.last(), logPath());
    EXPECT_EQ(form->result(), ModalResult::Ok);
    // Nothing was typed into these fields: a bulk send takes the account from the settings.
    EXPECT_EQ(form->txtUser->text(), "VELMORA");
    EXPECT_EQ(form->txtCompany->text(), "ZW3965");
}

// The first send is answered, the second meets silence and ends at the limit set in dialog(). A
// number is logged only once its send has gone through, so the log has 05553 but not 05551, and
// the last text counts 1 of 2.
TEST_F(BulkSmsTest, ASilentGatewayStopsTheSendAtTheTimeOutAndTheLogKeepsWhatWasSent)
{
    auto form = dialog("0", "0", &directory);
    form->memMsg->setPlainText(QStringLiteral("Mesaj"));
    env.prompter().results = {ModalResult::Ok};
    server.answerNext(200, "30\nOTEL\n");
    server.answerNext(200, "OK");
    server.answerNothing();
    form->BitBtn1->click();

    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(env.prompter().shownTexts().mid(1),
              (QStringList{"Dönüş bilgisi alınamadı. (287)", "Program Akışı Durduruldu",
                           "SMS gönderimi durdu: 2 kişiden 1 kişiye gönderildi."}));
    EXPECT_EQ(test::actionLogValues(logPath()), (QStringList{"Mesaj", "05553"}));
    EXPECT_TRUE(starts.starts.empty()) << "no editor after a failed send";
    EXPECT_NE(form->result(), ModalResult::Ok);
}

// Three things stop a bulk send before its first message: no originator for the form post, a
// status code instead of a credit, and a missing user code. The last is found before the credit
// query, hence 0 requests. Only the missing originator turns the dialog to the page where it can
// be typed.
TEST_F(BulkSmsTest, ABulkSendThatCannotGoSaysSoOnceWithTheReasonAndTheCountAndSendsNothing)
{
    const struct {
        const char* urlPost;
        const char* creditAnswer;
        const char* user; // "SMS Kullanıcı Kodu"
        QStringList shown;
        int requests;
        bool originatorPage;
    } cases[] = {
        {"1", "250", "VELMORA",
         {"Hiç SMS gönderilmedi (2 kişi): gönderen adı (Originator) yok; \"Kredi - Originator\" sayfasında yazınız."},
         1, true},
        {"0", "02", "VELMORA",
         {"Yetersiz kredi", "Hiç SMS gönderilmedi (2 kişi): ağ geçidi kredi bilgisi vermedi."}, 1, false},
        {"1", "250", "",
         {"Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz",
          "Hiç SMS gönderilmedi (2 kişi): kullanıcı bilgileri eksik (\"SMS\" ayarları \"SMS Kullanıcı Kodu\" ve "
          "\"SMS Şirket\")."},
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.last().toStdString());
        // The server keeps its requests through the loop, so each case looks at the difference.
        const qsizetype before = server.requests().size();
        env.prompter().dialogs.clear();
        SetConfig(QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"), QLatin1String(c.user));
        auto form = dialog(c.urlPost, "0", &directory);
        form->show();
        form->memMsg->setPlainText(QStringLiteral("Mesaj"));
        env.prompter().results = {ModalResult::Ok};
        server.answer(200, c.creditAnswer, "text/plain");
        form->BitBtn1->click();

        EXPECT_EQ(env.prompter().shownTexts().mid(1), c.shown) << "after the question, once";
        EXPECT_EQ(server.requests().size() - before, c.requests) << "the credit query only";
        EXPECT_TRUE(SmsLogName().isEmpty()) << "nothing logged";
        EXPECT_TRUE(starts.starts.empty());
        EXPECT_NE(form->result(), ModalResult::Ok);
        EXPECT_EQ(form->PageControl1->currentWidget() == form->TabSheet2, c.originatorPage);
    }
}

// A form post brings no originator list, so the user must be able to see the second tab, type a
// name there and go back. That name then has to appear in each message.
TEST_F(BulkSmsTest, AnOriginatorTypedOnItsPageLetsAFormPostBulkSendGo)
{
    auto form = dialog("1", "0", &directory);
    form->show();
    QTabBar* tabs = form->PageControl1->tabBar();
    ASSERT_TRUE(tabs->isVisible());
    EXPECT_GE(tabs->tabRect(1).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(1))) << "a readable tab";
    EXPECT_FALSE(tabs->tabText(1).isEmpty());
    form->PageControl1->setCurrentIndex(1);
    form->cmbOriginator->setCurrentText(QStringLiteral("OTEL"));
    form->PageControl1->setCurrentIndex(0);
    form->memMsg->setPlainText(QStringLiteral("Yarın"));
    env.prompter().results = {ModalResult::Ok};
    server.answer(200, "250", "text/plain");
    form->BitBtn1->click();

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 3) << env.prompter().shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(requests[0].body, "apiNo=2&user=VELMORA&pass=gizli");
    // Fields are looked up by name, so their order in the body does not matter here. The number
    // selected last again goes first.
    for (const auto& [request, number] : {std::pair{requests[1], "05553"}, std::pair{requests[2], "05551"}}) {
        const QUrlQuery fields(QString::fromUtf8(request.body));
        EXPECT_EQ(fields.queryItemValue(QStringLiteral("apiNo")), "1");
        EXPECT_EQ(fields.queryItemValue(QStringLiteral("numaralar")), QLatin1String(number));
        EXPECT_EQ(fields.queryItemValue(QStringLiteral("baslik")), "OTEL");
    }
    EXPECT_EQ(form->result(), ModalResult::Ok);
    EXPECT_EQ(env.prompter().shownTexts().size(), 1) << "the question only";
}

// The Ok answers the bulk question, and the empty optional is the cancelled password input. The
// send ends there, before the credit query and before a log name is set.
TEST_F(BulkSmsTest, CancellingThePasswordSendsNothing)
{
    SetConfig(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QString());
    auto form = dialog("0", "0", &directory);
    form->memMsg->setPlainText(QStringLiteral("Mesaj"));
    env.prompter().results = {ModalResult::Ok};
    env.prompter().texts = {std::nullopt};
    form->BitBtn1->click();
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked[0].what, "password");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(SmsLogName().isEmpty());
    EXPECT_NE(form->result(), ModalResult::Ok);
}

} // namespace
} // namespace velmora
