// The query form's title-panel buttons against the update server (a real FTP server on this
// machine) and the rights editor: "Güncelle" fetches the report and its design and reloads
// the design editor, "&Upload" sends them behind its own answer, "Yetkiler" opens the rights
// of the report after the system password.

#include "core/feedback/ModalResult.h"
#include "core/net/FtpTransferHooks.h"
#include "core/net/UpdateServer.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "reports/ReportContext.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reports/text/TextLinesFile.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReportTestSupport.h"
#include "support/UiTestSupport.h"
#include "support/net/FtpStandIn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

FtpStandIn::Options updateServer()
{
    FtpStandIn::Options options;
    options.password = UpdateServerPassword();
    return options;
}

class QueryFormServerTest : public ::testing::Test {
protected:
    QueryFormServerTest()
    {
        ReportContext::reset();
        RightsActive = false;
        settings.set(QStringLiteral("ftp params"), QStringLiteral("host II"), server.host());
        settings.set(QStringLiteral("ftp params"), QStringLiteral("username II"), server.options().user);
        settings.set(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
        // The transfer's waits return at once, so the tests do not pause.
        ftpTransferHooks().wait = [](int) {};
        ftpTransferHooks().connectedState = [] { return ConnectedState::Unknown; };
        // Each test starts with this local report. It selects KODU alone, which tells it apart
        // from the server's copy.
        writeLocal(QStringLiteral("RPR/") + kReport, "SELECT KODU FROM STOK\r\n 0 \r\n      Stok\r\n{[KODU]}\r\n");
    }
    // This body runs before the members are destroyed, so leftover transfer windows go while the
    // server and the environment still exist.
    ~QueryFormServerTest() override
    {
        resetFtpTransferHooks();
        // topLevelWidgets returns its list by value, so deleting a window does not disturb the
        // list being walked.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("FStdFtp"))
                delete widget;
        }
        ReportContext::reset();
        RightsActive = true;
    }

    void writeLocal(const QString& relative, const QByteArray& bytes)
    {
        const QString path = env.folder().filePath(relative);
        // The subfolder may not exist yet, and opening a file for writing does not create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison with expected content fails
    // instead of stopping the test.
    QByteArray readLocal(const QString& relative)
    {
        QFile file(env.folder().filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The report's name has to be set before RaporuOku, which reads the report by it.
    std::unique_ptr<TFFilitre> open()
    {
        auto form = std::make_unique<TFFilitre>(nullptr, &services);
        form->RaporAdi = kReport;
        form->RaporuOku();
        return form;
    }
    ScriptedPrompter& prompter() { return env.prompter(); }

    // A name that needs its quote doubled in SQL.
    const QString kReport = QStringLiteral("O'NEIL.RPR");
    FsdmTestEnvironment env;
    FakeReportServices services;
    FtpStandIn server{updateServer()};
    ScopedSettings settings;
};

// The server's report also selects ADI, so a fetched copy can be recognised both in the local file
// and in the editor.
TEST_F(QueryFormServerTest, UpdateFetchesTheReportAndItsDesignAndReloadsTheEditor)
{
    server.writeFile(QStringLiteral("ZOVERRPR/") + kReport, "SELECT KODU, ADI FROM STOK\r\n 0 \r\n      Stok\r\n{[KODU] [ADI]}\r\n");
    server.writeFile(QStringLiteral("ZOVERFR3/O'NEIL.FR3"), "<TfrxReport/>");
    auto form = open();

    // Declined: nothing fetched.
    prompter().results = {ModalResult::No};
    form->BtnGuncelle->click();
    EXPECT_EQ(prompter().dialogs.back().text, QStringLiteral("Dosya Zivra Bilişim sitesinden güncellenecek. Emin misiniz?"));
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("FR3/O'NEIL.FR3"))));

    // The first Ok accepts the question that was declined above.
    prompter().results = {ModalResult::Ok, ModalResult::Ok};
    form->BtnGuncelle->click();
    EXPECT_EQ(readLocal(QStringLiteral("FR3/O'NEIL.FR3")), "<TfrxReport/>") << prompter().shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(readLocal(QStringLiteral("RPR/") + kReport).startsWith("SELECT KODU, ADI FROM STOK"));
    // The form was opened with the old statement, so this text proves a reload after the fetch,
    // not just a new file on disk.
    EXPECT_TRUE(form->MMTasarim->toPlainText().startsWith(QStringLiteral("SELECT KODU, ADI FROM STOK")))
        << form->MMTasarim->toPlainText().toStdString();
}

TEST_F(QueryFormServerTest, UploadSendsOnlyBehindItsAnswerAndTheDesignOnlyWhenThereIsOne)
{
    auto form = open();
    const QString report = QStringLiteral("ZOVERRPR/") + kReport;

    // A wrong answer or a cancel: nothing asked further, nothing sent.
    for (const std::optional<QString>& answer : {std::optional<QString>(QStringLiteral("1234")), std::optional<QString>()}) {
        // The empty optional stands for a cancelled prompt, the other entry for a wrong answer.
        prompter().texts = {answer};
        // The count must stay the same, so a refusal shows no message either.
        const size_t dialogs = prompter().dialogs.size();
        form->BtnUpload->click();
        EXPECT_EQ(prompter().dialogs.size(), dialogs);
        EXPECT_FALSE(server.exists(report));
    }
    // ASSERT, because back needs at least one recorded prompt.
    ASSERT_FALSE(prompter().asked.empty());
    EXPECT_EQ(prompter().asked.back().caption, QStringLiteral("Zivra"));

    // Without a design the report alone goes up.
    prompter().texts = {QStringLiteral("8647")};
    prompter().results = {ModalResult::Ok, ModalResult::Ok};
    form->BtnUpload->click();
    EXPECT_TRUE(server.readFile(report).startsWith("SELECT KODU FROM STOK"));
    EXPECT_FALSE(server.exists(QStringLiteral("ZOVERFR3/O'NEIL.FR3")));

    // Once a design with the report's base name exists locally, the same click sends it as well.
    writeLocal(QStringLiteral("FR3/O'NEIL.FR3"), "<TfrxReport Version=\"1\"/>");
    prompter().texts = {QStringLiteral("8647")};
    prompter().results = {ModalResult::Ok, ModalResult::Ok};
    form->BtnUpload->click();
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/O'NEIL.FR3")), "<TfrxReport Version=\"1\"/>");
}

// A wrong password must leave RightsFormCaption empty; the right one opens the editor filtered to
// this report.
TEST_F(QueryFormServerTest, RightsOpenTheReportsRightsAfterTheSystemPassword)
{
    QStringList filters;
    // The form is opened by its class name, so registering a fake under that name puts it in the
    // real editor's place. The registration outlives the test unless it is taken back at the end.
    FormRegistry::registerClass(QStringLiteral("TFYetkiTDev"),
                                [] { return new FakeList(ListForm::Kind::StdDev, QStringLiteral("Yetkiler")); });
    auto form = open();
    // Cleared so that a later value can only come from the clicks below.
    RightsFormCaption.clear();

    prompter().texts = {QStringLiteral("yanlis")};
    form->BtnYetkiler->click();
    EXPECT_EQ(prompter().dialogs.back().text, QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    EXPECT_TRUE(RightsFormCaption.isEmpty());

    prompter().texts = {QStringLiteral("s1")};
    // The click does not return while the editor is open, so the checks run from inside the modal
    // loop, and done ends it.
    whileModal(
        [&](QWidget& shown) {
            auto* editor = dynamic_cast<FakeList*>(&shown);
            ASSERT_NE(editor, nullptr);
            filters << editor->filter;
            editor->done(ModalResult::Cancel);
        },
        [&] { form->BtnYetkiler->click(); });
    // The quote in O'NEIL is doubled inside the SQL text, while the caption below keeps the plain
    // name.
    EXPECT_EQ(filters, QStringList{QStringLiteral("FORM='O''NEIL.RPR'")}) << prompter().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(RightsFormCaption, kReport);
    FormRegistry::unregisterClass(QStringLiteral("TFYetkiTDev"));
}

} // namespace
} // namespace velmora::test
