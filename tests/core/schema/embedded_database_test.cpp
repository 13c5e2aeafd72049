/*
 * Exercises the making of the local database file and the start-up steps that follow it, on a real
 * file in a temporary program folder. The fixture removes any file the environment has left, so
 * each test decides when it comes into being. The tests cover the full schema of a new file, a
 * second start that must issue no schema statement, the cases in which a missing file may be made,
 * and several processes making it at once.
 */
#include "support/RowsAsText.h"
#include "core/data/ConnectionTarget.h"
#include "core/settings/ConnectionSettings.h"
#include "core/schema/SchemaInstaller.h"
#include "core/datamodule/TFSDM.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "support/FsdmTestEnvironment.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Keeps the statements whose first word, trimmed and in upper case, marks a schema change. "IF" is
// included because a SQL Server style step can wrap a CREATE or ALTER in a condition.
class DdlRecorder : public ConnectionObserver {
public:
    QStringList statements;
    void willExecute(TVelmoraDB&, const QString& sql) override
    {
        const QString word = sql.trimmed().section(' ', 0, 0).toUpper();
        if (word == "CREATE" || word == "DROP" || word == "ALTER" || word == "IF")
            statements << sql;
    }
};

// What the program does to its database at every start, as far as the installer serves it.
void startUp()
{
    for (const ViewDef& view : frameworkViews())
        InstallView(view.version, view.name, view.body);
    CreateStartupTables();
    CreateMenuTables();
    InstallCounterProcedure();
    for (const AddedColumn& added : frontOfficeRunTimeColumns())
        AddColumnIfMissing(added.table, added.column);
}

class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    EmbeddedDatabaseTest()
        : env(test::FsdmTestEnvironment::Options{false, false})
    {
        QFile::remove(databaseFile());
    }
    QString databaseFile() const { return env.folder().filePath("DB/VELMORA.MDB"); }
    // Every object of the file and every installation marker.
    QStringList dump()
    {
        QStringList out;
        // SQLite stores no text for the indexes it makes itself, and a NULL would turn the whole
        // concatenated line into NULL. The ordering makes two dumps comparable line by line.
        for (const char* sql : {"SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name",
                                "SELECT SECTIONSTR || '/' || KEYNAME || '=' || VALUESTR FROM CONFIG ORDER BY KEYNAME"}) {
            out << test::rowsAsText(env.db(), QString::fromLatin1(sql));
        }
        return out;
    }
    QStringList dialogs() { return env.prompter().shownTexts(); }

    mutable test::FsdmTestEnvironment env;
};

TEST_F(EmbeddedDatabaseTest, ANewFileGetsTheWholeSchema)
{
    ASSERT_FALSE(QFileInfo::exists(databaseFile()));
    EXPECT_TRUE(CreateEmbeddedDatabase(test::FsdmTestEnvironment::connectionString()));
    ASSERT_TRUE(QFileInfo::exists(databaseFile()));

    for (const TableDef& table : frameworkTables() + frontOfficeTables()) {
        SCOPED_TRACE(table.name.toStdString());
        QStringList expected;
        for (const ColumnDef& c : table.columns)
            expected << c.name;
        EXPECT_EQ(test::rowsAsText(env.db(), "SELECT name FROM pragma_table_info(?)", {table.name}), expected);
    }
    for (const char* table : {"SAYACLAR", "LOG", "CONFIG", "PTARIH", "ERISIM", "OTEL", "USER", "USERD", "DOVIZ",
                              "DOVIZISL", "MESAJ", "SUBELER", "SANTRAL", "ICHAT", "ICHAT2", "FOLYOISL", "RES", "CIN",
                              "ODALAR", "WAKEUP", "DEPART", "ADISYON", "ADSSATIR", "MINIBAR", "STOK", "INDTANIM", "KNO", "CARI"})
        EXPECT_TRUE(TableExists(table)) << table;
    env.run({"INSERT INTO LOG (TARIH, SAAT, [USER], ISLEM) VALUES ('2024-03-15 00:00:00', '10:00:00', 'S', 'X')"});
    EXPECT_EQ(env.text("SELECT KULLANICI FROM LOGLISTESI"), "S");
    EXPECT_EQ(env.text("SELECT SONNO FROM KNO"), "1");
}

TEST_F(EmbeddedDatabaseTest, ASecondStartChangesNothingAndFailsNowhere)
{
    ASSERT_TRUE(CreateEmbeddedDatabase(test::FsdmTestEnvironment::connectionString()));
    startUp();
    const QStringList first = dump();
    // A marker reads section/key=value. Finding this one shows that the first start really added
    // its column, so the later comparison is not one of two unfinished files.
    EXPECT_TRUE(first.contains("Guncelleme YeniAlanlar/ODALAR MINIBARDURUM Eklendi=1"));

    env.restart();
    EXPECT_FALSE(CreateEmbeddedDatabase(test::FsdmTestEnvironment::connectionString()));
    DdlRecorder recorder;
    // Connecting comes before the observer is added, so statements run while opening are not taken
    // for start-up steps.
    env.db().ensureConnected();
    env.db().addObserver(&recorder);
    startUp();
    // The recorder is a local that dies before env, so it has to be taken off the database first.
    env.db().removeObserver(&recorder);
    EXPECT_TRUE(recorder.statements.isEmpty()) << recorder.statements.join('\n').toStdString();
    EXPECT_EQ(dump(), first);
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(EmbeddedDatabaseTest, OnlyAMissingLocalFileIsCreated)
{
    EXPECT_FALSE(EnsureEmbeddedDatabase("Provider=SQLOLEDB;User ID=sa;Initial Catalog=OTEL;Data Source=srv"));
    EXPECT_FALSE(EnsureEmbeddedDatabase(QString()));
    EXPECT_FALSE(QFileInfo::exists(databaseFile()));
}

TEST_F(EmbeddedDatabaseTest, OnlyTheDefaultFileOfAFirstStartIsMadeUp)
{
    // The settings file names the default file: it was configured, so it is not made up.
    const QString other = LocalFileConnectionString(QStringLiteral("DB\\OTEL2.MDB"));
    // The case that makes the file comes last: the first row names the same default file and
    // expects it to be absent.
    const struct {
        const char* name;
        bool firstStart;
        QString connection;
        bool created;
    } cases[] = {
        {"configured default", false, test::FsdmTestEnvironment::connectionString(), false},
        {"configured other file", false, other, false},
        {"first start, other file", true, other, false},
        {"first start, default file", true, test::FsdmTestEnvironment::connectionString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalFileFirstStart = c.firstStart;
        EXPECT_EQ(EnsureEmbeddedDatabase(c.connection), c.created);
        EXPECT_EQ(QFileInfo::exists(PathResolver::resolve(programFolder(),
                                                          ConnectionTarget::fromConnectionString(c.connection).file)),
                  c.created);
    }
    // The flag is global and the last case left it true. With it cleared, opening must report the
    // missing file instead of making it.
    LocalFileFirstStart = false;
    QFile::remove(databaseFile());
    // The connection says so instead; the start then opens the database choice.
    try {
        env.db().open();
        ADD_FAILURE() << "a missing file opened";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Veritabanı dosyası bulunamadı: ")) << e.message().toStdString();
    }
    // SQLite by default creates a file it is asked to open, so the refused open must not have left
    // an empty one.
    EXPECT_FALSE(QFileInfo::exists(databaseFile()));
}

TEST_F(EmbeddedDatabaseTest, TwoFirstStartsAtOnceMakeOneFileAndRemoveNothingOfTheOther)
{
    const QString connection = test::FsdmTestEnvironment::connectionString();
    // A SQLite connection must not be carried across fork, so the parent's is closed first.
    env.db().close();
    std::vector<pid_t> children;
    for (int i = 0; i < 3; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Exit codes: 0 made the file, 1 found it made, 3 failed with an AppError; 2 is the
            // starting value.
            int code = 2;
            try {
                code = CreateEmbeddedDatabase(connection) ? 0 : 1;
            } catch (const AppError&) {
                code = 3;
            }
            // _exit ends the child without running destructors or exit handlers, so its copy of
            // the fixture does not clean up the folder that the parent and the other children
            // still use.
            _exit(code);
        }
        children.push_back(child);
    }
    int made = 0;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_LE(WEXITSTATUS(status), 1);
        // One winner gives the codes 0, 1, 1 in some order, and made ends at 1.
        made += WEXITSTATUS(status) == 0;
    }
    EXPECT_EQ(made, 1);
    // What the winner made is what every start opens; nothing of any builder is left beside it.
    EXPECT_TRUE(TableExists("SANTRAL"));
    const QStringList left = QDir(env.folder().filePath("DB")).entryList(QDir::Files);
    EXPECT_EQ(left.filter(".new").size(), 0) << left.join(' ').toStdString();
}

} // namespace
