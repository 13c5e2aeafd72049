/*
 * Drives the log viewer TFLog against a test database, both for putting a deleted row back from
 * its audit text and for passing a logged SQL statement to the report workbench. The fixture
 * builds a CARI table, deletes its row through a dataset so that a genuine audit row exists, and
 * opens the viewer modally with a callback that presses the buttons. Answers for the prompter must
 * be queued before the click that asks for them. Afterwards the tests compare the table's content,
 * the messages shown and the INSERT statements seen by the connection observer.
 */
#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "support/UiTestSupport.h"
#include "forms/admin/AdminForms.h"
#include "forms/admin/TFLog.h"
#include "forms/stddev/AdminFilters.h"
#include "forms/stddev/ListGridView.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The report workbench as far as the log viewer uses it: its statement memo.
class WorkbenchStandIn : public QDialog {
public:
    // The object name MM is what the test looks the memo up by. Its initial text makes it visible
    // whether a statement is appended or replaces what was there.
    WorkbenchStandIn()
    {
        setWindowTitle(QStringLiteral("Rapor Tasarim "));
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("MM"));
        memo->setPlainText(QStringLiteral("-- eski"));
        (new QVBoxLayout(this))->addWidget(memo);
    }
};

// Collects statements by the bracketed table name that the restore writes. The fixture's own
// "INSERT INTO CARI" has no brackets and would not match.
class Statements : public ConnectionObserver {
public:
    void willExecute(TVelmoraDB&, const QString& sql) override
    {
        if (sql.contains(QLatin1String("INSERT INTO [CARI]")))
            inserts << sql;
    }
    QStringList inserts;
};

class LogViewerTest : public ::testing::Test {
protected:
    LogViewerTest()
    {
        RightsActive = false;
        MdiMode = false;
        // Has to run before openLog, which asks OpenForm for the viewer by its class name.
        InstallAdminForms();
        // A sample table of its own in place of the embedded schema's accounts.
        env.run({"DROP TABLE CARI", "CREATE TABLE CARI (CARIID INT IDENTITY(1,1), KODU NVARCHAR(10) NOT NULL UNIQUE, ADI NVARCHAR(50), "
                 "TUTAR FLOAT, ADET INT, TARIH DATETIME, AKTIF BIT, NOTU NVARCHAR(2000))",
                 "INSERT INTO CARI (KODU,ADI,TUTAR,ADET,TARIH,AKTIF,NOTU) VALUES ('01','Merkez',12.5,3,"
                 "'2015-03-05 14:22:10',1,'Saat 10:30: uğrayacak')"});
        env.db().addObserver(&statements);
    }
    // The observer is removed here because statements is declared after env and is therefore
    // destroyed first, which would leave the connection with a dangling pointer. The registry
    // outlives a test, so the workbench is taken out too: one factory captures a local variable by
    // reference, and another test counts on the class being absent.
    ~LogViewerTest() override
    {
        env.db().removeObserver(&statements);
        FormRegistry::unregisterClass(QStringLiteral("TFRaporTas"));
    }

    // Leaves out CARIID, since a restored row gets a new identity value. Joining with || gives
    // NULL as soon as one column is NULL, and GROUP_CONCAT skips such a row, so the sample row
    // must have every listed column filled for a comparison to mean anything.
    QString cariRows()
    {
        return env.text("SELECT GROUP_CONCAT(KODU||'|'||ADI||'|'||TUTAR||'|'||ADET||'|'||TARIH||'|'||AKTIF||'|'||NOTU, ';') "
                        "FROM CARI");
    }
    // Deletes CARI's row through a dataset of a logged-in user, which writes its audit row.
    void deleteCariRow()
    {
        // The user code is set just for the deletion and cleared again, so what follows runs
        // without a logged-in user. After open the dataset stands on the sole row, which is the
        // one deleteRecord removes.
        env.db().eUserCode = QStringLiteral("ADMIN");
        TDDSet cari(&env.db());
        cari.eTableName = QStringLiteral("CARI");
        cari.open();
        cari.deleteRecord();
        env.db().eUserCode.clear();
    }
    // Opens the viewer as the record history does and runs whileShown on it.
    void openLog(const QString& filter, const std::function<void(TFLog&)>& whileShown)
    {
        // The second callback blocks inside the modal form while the first works on it. The form
        // has to be closed with done, or OpenForm would not return and the test would hang.
        QPointer<QDialog> form;
        test::whileModal(
            [&](QWidget& shown) {
                auto* log = dynamic_cast<TFLog*>(&shown);
                ASSERT_NE(log, nullptr);
                whileShown(*log);
                log->done(ModalResult::Cancel);
            },
            [&] { OpenForm(QStringLiteral("TFLog"), form, 0, filter, true, nullptr); });
    }
    QStringList messages() { return env.prompter().shownTexts(); }

    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    Statements statements;
};

TEST_F(LogViewerTest, DeletedRowComesBackEqualFromItsAuditRow)
{
    // Both values are read before the deletion: the content for the final comparison, and the id
    // because the audit row is filtered by it once the row itself is gone.
    const QString before = cariRows();
    const QString id = env.text("SELECT CARIID FROM CARI");
    deleteCariRow();
    ASSERT_EQ(env.count("SELECT COUNT(*) FROM CARI"), 0);
    env.prompter().texts.push_back(QString()); // the system password (none set)

    openLog(LogFilterOfRow(id, QStringLiteral("CARI")), [&](TFLog& log) {
        ASSERT_EQ(log.tGrid->recordCount(), 1);
        EXPECT_EQ(log.tGrid->fieldByName(QStringLiteral("ISLEM")).asString(), "SIL");
        EXPECT_FALSE(log.action(QStringLiteral("AEkle"))->isEnabled());
        EXPECT_FALSE(log.action(QStringLiteral("ASil"))->isEnabled());
        EXPECT_FALSE(log.action(QStringLiteral("ACogalt"))->isEnabled());
        EXPECT_TRUE(log.DBMemo1->toPlainText().contains(QLatin1String("ADI         : Merkez")));
        log.BtnGeriAl->click();
    });

    EXPECT_EQ(messages(), QStringList{"Silinen kayıt tabloya tekrar eklendi."});
    // Equal in every column but CARIID, which cariRows does not read.
    EXPECT_EQ(cariRows(), before);
    ASSERT_EQ(statements.inserts.size(), 1);
    // CARIID is missing from the column list, so the table numbers the row itself.
    EXPECT_TRUE(statements.inserts[0].startsWith(QLatin1String(" INSERT INTO [CARI]([KODU],[ADI],[TUTAR],[ADET],[TARIH],")))
        << statements.inserts[0].toStdString();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL'"), 1) << "the audit row stays as it was";
}

TEST_F(LogViewerTest, AValueOfSeveralLinesComesBackWhole)
{
    // The second line looks like a logged TUTAR field. Were it read as one, TUTAR would come back
    // as 99 instead of 12.5 and the comparison of cariRows would fail.
    env.db().executeStatement(QStringLiteral("UPDATE CARI SET NOTU = ?"),
                              {QStringLiteral("Birinci satır\r\nTUTAR: 99\r\nson")});
    const QString before = cariRows();
    const QString id = env.text("SELECT CARIID FROM CARI");
    deleteCariRow();
    env.prompter().texts.push_back(QString()); // the system password (none set)
    openLog(LogFilterOfRow(id, QStringLiteral("CARI")), [&](TFLog& log) { log.BtnGeriAl->click(); });
    EXPECT_EQ(messages(), QStringList{"Silinen kayıt tabloya tekrar eklendi."});
    EXPECT_EQ(cariRows(), before);
}

TEST_F(LogViewerTest, RefusedRestoresInsertNothingAndSayWhy)
{
    struct Case {
        const char* name;
        const char* islem;
        const char* table;
        const char* content;
        // nullopt stands for a password prompt that is cancelled, an empty string for the right
        // answer, as no system password is set.
        std::optional<QString> password;
        const char* message; // start of the one message shown; empty: none
    };
    // Each row has a single reason to fail. KODU 02 is still free in CARI, so the insert would
    // otherwise succeed, whereas 01 belongs to the existing row and breaks the UNIQUE rule. The
    // last row holds an auto-increment value and an empty one, which leaves no column to insert.
    const Case cases[] = {
        {"password refused", "SIL", "CARI", "KODU        : 02\r", std::nullopt, "Bu İşlemi Yapmak İçin Yetkiniz Yok"},
        {"no deletion", "YENILE", "CARI", "KODU        : 02\r", QString(), "Sadece Silinen LOG kayıtları için kullanılabilir."},
        {"vanished table", "SIL", "CARI]; DROP TABLE CARI; --", "KODU        : 02\r", QString(), ""},
        {"unreadable date", "SIL", "CARI", "KODU        : 02\rTARIH       : 31.02.2015 10:00:00\r", QString(),
         "Silinen kayıt tabloya tekrar eklenemedi. Nedeni : TARIH"},
        {"refused by the table", "SIL", "CARI", "KODU        : 01\rADI         : İkinci\r", QString(),
         "Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "},
        {"nothing to write", "SIL", "CARI", "CARIID      : 9\rADI         : \r", QString(),
         "Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "},
    };
    const QString before = cariRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With LOG emptied, the viewer opened below without a filter can only stand on the row
        // added next.
        env.run({"DELETE FROM LOG"});
        env.db().executeStatement(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                                 "VALUES ('2024-03-15 00:00:00','10:00:00','ADMIN',?,?,'1','BD',?)"),
                                  {QString::fromUtf8(c.islem), QString::fromUtf8(c.table), QString::fromUtf8(c.content)});
        // Messages of the previous case are dropped, so the count of one below belongs to this
        // case alone.
        env.prompter().dialogs.clear();
        env.prompter().texts.push_back(c.password);
        openLog(QString(), [](TFLog& log) { log.BtnGeriAl->click(); });
        const QStringList shown = messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        // An empty start matches any text, so for the vanished table the checks that count are the
        // single message and the unchanged rows.
        EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(c.message))) << shown[0].toStdString();
        EXPECT_EQ(cariRows(), before);
    }
}

TEST_F(LogViewerTest, LoggedStatementGoesToTheWorkbenchWithSingleQuotes)
{
    FormRegistry::registerClass(QStringLiteral("TFRaporTas"), [] { return new WorkbenchStandIn; });
    env.db().executeStatement(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                             "VALUES ('2024-03-15 00:00:00','10:00:00','ADMIN',?,'','','',?)"),
                              {QStringLiteral("SQL"), QStringLiteral("SELECT * FROM CARI WHERE ADI=\"Merkez\"")});
    // The viewer is shown directly and not through openLog, so the modal window that whileModal
    // catches further down is the workbench.
    TFLog log;
    log.setEFilter(QStringLiteral("ISLEM='SQL'"));
    log.show();
    ASSERT_EQ(log.tGrid->recordCount(), 1);
    QString received;
    test::whileModal(
        [&](QWidget& shown) {
            EXPECT_EQ(shown.objectName(), "FRaporTas");
            received = shown.findChild<QPlainTextEdit*>(QStringLiteral("MM"))->toPlainText();
            static_cast<QDialog&>(shown).done(ModalResult::Ok);
        },
        [&] { log.SQLRaporTasarimaGonder1->trigger(); });
    // The statement is added on a new line below the existing text, and ADI="Merkez" has become
    // ADI='Merkez'.
    EXPECT_EQ(received, "-- eski\nSELECT * FROM CARI WHERE ADI='Merkez'");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LogViewerTest, WorkbenchIsNotOpenedForOtherRows)
{
    // Set inside the factory, so merely creating the window is noticed, even if it were not shown.
    // The logged text is a valid SELECT, which leaves the SIL in ISLEM as the reason for doing
    // nothing.
    bool created = false;
    FormRegistry::registerClass(QStringLiteral("TFRaporTas"), [&] {
        created = true;
        return new WorkbenchStandIn;
    });
    env.db().executeStatement(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                             "VALUES ('2024-03-15 00:00:00','10:00:00','ADMIN','SIL','CARI','1','BD',"
                                             "'SELECT 1')"));
    TFLog log;
    log.setEFilter(QStringLiteral("ISLEM='SIL'"));
    log.show();
    log.SQLRaporTasarimaGonder1->trigger();
    EXPECT_FALSE(created);
    EXPECT_TRUE(env.prompter().asked.empty()) << "no password is asked";
}

TEST_F(LogViewerTest, WithoutTheReportToolTheStatementIsRefusedWithAWarning)
{
    env.db().executeStatement(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                             "VALUES ('2024-03-15 00:00:00','10:00:00','ADMIN','SQL','','','','SELECT 1')"));
    // TFRaporTas is not registered here; the fixture's destructor removes it after the tests that
    // do register it.
    TFLog log;
    log.setEFilter(QStringLiteral("ISLEM='SQL'"));
    log.show();
    log.SQLRaporTasarimaGonder1->trigger();
    EXPECT_EQ(messages(), QStringList{"Rapor tasarımı bu sürümde henüz kullanılamıyor."});
}

} // namespace
} // namespace velmora
