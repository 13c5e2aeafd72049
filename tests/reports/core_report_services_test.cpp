/*
 * Runs DbReportQuery and CoreReportServices against a test database, against screens the tests
 * install, and against an opener script put on the PATH. Statements go through DbReportQuery,
 * whose rows are then read with a cursor; settings go through the services into the CONFIG table.
 * Wait display, transfers and the query form are passed on to the CoreReportScreens object that a
 * ScopedCoreReportScreens has installed, so the tests install one before they call the services.
 */
#include "reports/CoreReportServices.h"

#include "reports/CoreReportScreens.h"
#include "support/FsdmTestEnvironment.h"
#include "support/Settle.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// RunSQL leaves a cursor that is placed with first() before a value is read. One record matches,
// so a single next() must reach the end. fieldText() gives the display text with a decimal comma:
// 2.5 comes out as 2,5.
TEST(CoreReportServices, LayoutStatementRowsComeFromTheMainConnectionWithTheirKinds)
{
    test::FsdmTestEnvironment env;
    env.run({QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')")});
    DbReportQuery query;
    // TOP and WITH(NOLOCK) are SQL Server syntax, and the statement has to run with both in it.
    query.RunSQL(QStringLiteral("SELECT TOP 5 KODU, 2.5 AS ORAN, 7 AS ADET FROM DOVIZ WITH(NOLOCK) WHERE KODU='USD'"));
    ReportRowSource& rows = query.rows();
    ASSERT_EQ(rows.fieldCount(), 3);
    EXPECT_EQ(rows.fieldName(0), QStringLiteral("KODU"));
    rows.first();
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("USD"));
    EXPECT_EQ(rows.fieldText(1), QStringLiteral("2,5"));
    rows.next();
    EXPECT_TRUE(rows.eof());
}

// A DELETE returns no columns. rows() can still be asked afterwards and answers with zero fields.
TEST(CoreReportServices, AStatementThatIsNoQueryLeavesNoRows)
{
    test::FsdmTestEnvironment env;
    DbReportQuery query;
    query.RunSQL(QStringLiteral("DELETE FROM DOVIZ WHERE KODU='XXX'"));
    EXPECT_EQ(query.rows().fieldCount(), 0);
}

// The test stores no such key first, so GetConfig answers with its third argument, 7, and also
// saves it. Reading CONFIG directly proves the saving, which the returned value alone would not.
TEST(CoreReportServices, SettingsReadThroughTheStoreWriteTheirDefault)
{
    test::FsdmTestEnvironment env;
    CoreReportServices services;
    EXPECT_EQ(services.GetConfig(QStringLiteral("Raporlar"), QStringLiteral("Deneme"), QStringLiteral("7")),
              QStringLiteral("7"));
    EXPECT_EQ(env.text(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Raporlar' AND KEYNAME='Deneme'")),
              QStringLiteral("7"));
}

// Screens that record what the services hand them.
class RecordingScreens : public CoreReportScreens {
public:
    QStringList calls;
    void StartWait() override { calls << QStringLiteral("StartWait"); }
    void StopWait() override { calls << QStringLiteral("StopWait"); }
    void ShowWaitForm(const QString& text) override { calls << QStringLiteral("ShowWaitForm ") + text; }
    void SetWaitText(const QString& text) override { calls << QStringLiteral("SetWaitText ") + text; }
    void CloseWaitForm() override { calls << QStringLiteral("CloseWaitForm"); }
    bool FtpDosyalariIndir(const QString& list, const QString& folder) override
    {
        calls << QStringLiteral("FtpDosyalariIndir ") + list + u' ' + folder;
        // The plain CoreReportScreens answers false, so true shows that the result came from this
        // class.
        return true;
    }
    bool FtpDosyalariYukle(const QString& list, const QString& folder) override
    {
        calls << QStringLiteral("FtpDosyalariYukle ") + list + u' ' + folder;
        return true;
    }
    bool FtpDiziniIndir(const QString& remote, const QString& local) override
    {
        calls << QStringLiteral("FtpDiziniIndir ") + remote + u' ' + local;
        return true;
    }
    // Adds nothing to calls; the returned condition alone shows that it was reached.
    QString QueryFormExtraCondition() override { return QStringLiteral("KODU='B'"); }
};

TEST(CoreReportServices, WaitDisplayTransfersAndQueryFormGoToTheInstalledScreens)
{
    RecordingScreens screens;
    // Declared after screens, so it is destroyed first and the installed object outlives its
    // installation.
    ScopedCoreReportScreens installed(screens);
    CoreReportServices services;
    services.StartWait();
    services.ShowWaitForm(QStringLiteral("a"));
    services.SetWaitText(QStringLiteral("b"));
    services.CloseWaitForm();
    services.StopWait();
    EXPECT_TRUE(services.FtpDosyalariIndir(QStringLiteral("X.RPR"), QStringLiteral("RPR")));
    EXPECT_TRUE(services.FtpDosyalariYukle(QStringLiteral("Y.RPR"), QStringLiteral("RPR")));
    EXPECT_TRUE(services.FtpDiziniIndir(QStringLiteral("TSR"), QStringLiteral("Tsr")));
    EXPECT_EQ(services.QueryFormExtraCondition(), QStringLiteral("KODU='B'"));
    // Comparing the whole list checks order, arguments and number of calls at once: a call passed
    // on twice or with swapped arguments fails here.
    EXPECT_EQ(screens.calls, QStringList({QStringLiteral("StartWait"), QStringLiteral("ShowWaitForm a"),
                                          QStringLiteral("SetWaitText b"), QStringLiteral("CloseWaitForm"),
                                          QStringLiteral("StopWait"), QStringLiteral("FtpDosyalariIndir X.RPR RPR"),
                                          QStringLiteral("FtpDosyalariYukle Y.RPR RPR"),
                                          QStringLiteral("FtpDiziniIndir TSR Tsr")}));
}

TEST(CoreReportServices, WithoutScreensNothingIsTransferredAndThereIsNoQueryForm)
{
    // The base class itself serves as the screens that can do nothing: it refuses transfers and
    // gives an empty condition.
    CoreReportScreens none;
    ScopedCoreReportScreens installed(none);
    CoreReportServices services;
    EXPECT_FALSE(services.FtpDosyalariIndir(QStringLiteral("X.RPR"), QStringLiteral("RPR")));
    EXPECT_FALSE(services.FtpDiziniIndir(QStringLiteral("TSR"), QStringLiteral("Tsr")));
    EXPECT_EQ(services.QueryFormExtraCondition(), QString());
}

// The desktop's opener started, but it found no program for the file's type: said with the
// file's path once the opener ends, where only its stderr told it.
TEST(CoreReportServices, AFileNoProgramOpensIsSaidWhenTheOpenerGivesUp)
{
    test::FsdmTestEnvironment env;
    const QString bin = env.folder().filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes in front, so its xdg-open is found before an installed one.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    // A destructor restores PATH because a failing ASSERT returns from the test at once and would
    // skip a plain call at the end.
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};
    const QString workbook = env.folder().filePath(QStringLiteral("Rapor.xlsx"));
    // Exit code 3 must bring the message, exit code 0 must not.
    for (const auto& [exitCode, said] : {std::pair{3, true}, std::pair{0, false}}) {
        SCOPED_TRACE(exitCode);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The script appends its first argument to the file "opened", so the paths of both rounds
        // collect there, and then ends with the round's exit code.
        opener.write(QByteArray("#!/bin/sh\necho \"$1\" >> \"") + QFile::encodeName(bin) + "/opened\"\nexit "
                     + QByteArray::number(exitCode) + "\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Without this the message of the first round would still be there in the second, which
        // expects none.
        env.prompter().dialogs.clear();
        CoreReportServices services;
        // True in both rounds: the result tells that the opener started, not how it ended.
        EXPECT_TRUE(services.OpenDocument(workbook));
        const QString message = QStringLiteral("Dosya açılamadı: ") + workbook;
        // The limit is long where the message must come and short where waiting can only show that
        // it stays away.
        test::settle([&] { return env.prompter().shownTexts().contains(message); }, said ? 20000 : 300);
        EXPECT_EQ(env.prompter().shownTexts().contains(message), said);
    }
    // Two lines, one for each round, prove that the script ran both times and got the bare path.
    QFile opened(bin + QStringLiteral("/opened"));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), (workbook + QLatin1Char('\n') + workbook + QLatin1Char('\n')).toUtf8());
}

} // namespace
} // namespace velmora
