// The local file's journal: write-ahead log with full syncs, and how its locks meet other
// connections.
#include "core/data/TVelmoraDB.h"
#include "core/login/DatabaseChoice.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SqliteTestDatabase;

sqlite3* handleOf(TVelmoraDB& db)
{
    return *static_cast<sqlite3* const*>(db.database().driver()->handle().constData());
}

// A connection of another program on the same file, outside the data layer.
class OtherConnection {
public:
    explicit OtherConnection(const QString& file)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        m_db.setDatabaseName(file);
        m_db.open();
    }
    ~OtherConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    }
    bool run(const QString& sql) { return QSqlQuery(m_db).exec(sql); }

private:
    QSqlDatabase m_db;
};

TEST(TVelmoraDBJournal, ANewLocalFileKeepsAWriteAheadLogWithFullSyncsThatTheFileListDoesNotShow)
{
    SqliteTestDatabase data;
    EXPECT_EQ(data.text(QStringLiteral("PRAGMA journal_mode")), "wal");
    EXPECT_EQ(data.text(QStringLiteral("PRAGMA synchronous")), "2");
    data.run({QStringLiteral("CREATE TABLE T (A INT)"), QStringLiteral("INSERT INTO T VALUES (1)")});
    EXPECT_TRUE(QFileInfo::exists(data.folder().filePath("DB/VELMORA.MDB-wal")));
    EXPECT_EQ(LocalDatabaseFiles(), QStringList{"VELMORA.MDB"});

    // The last connection to close folds the log into the file and removes it.
    data.db().close();
    EXPECT_FALSE(QFileInfo::exists(data.folder().filePath("DB/VELMORA.MDB-wal")));
    OtherConnection other(data.folder().filePath("DB/VELMORA.MDB"));
    EXPECT_TRUE(other.run(QStringLiteral("INSERT INTO T VALUES (2)")));
}

TEST(TVelmoraDBJournal, AFileAnotherProgramIsReadingOpensWithItsOwnJournal)
{
    test::TempProgramFolder folder;
    QDir().mkpath(folder.filePath("DB"));
    OtherConnection reader(folder.filePath("DB/ESKI.MDB"));
    ASSERT_TRUE(reader.run(QStringLiteral("CREATE TABLE T (A INT)")));
    ASSERT_TRUE(reader.run(QStringLiteral("INSERT INTO T VALUES (1)")));
    ASSERT_TRUE(reader.run(QStringLiteral("BEGIN")));
    ASSERT_TRUE(reader.run(QStringLiteral("SELECT COUNT(*) FROM T"))); // holds its read lock

    TVelmoraDB db;
    db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\ESKI.MDB")));
    ASSERT_NO_THROW(db.open());
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "delete");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);

    ASSERT_TRUE(reader.run(QStringLiteral("COMMIT")));
    db.beginTransaction();
    db.executeStatement(QStringLiteral("INSERT INTO T VALUES (?)"), {2});
    db.commitTransaction();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

// In WAL mode reads go on while another connection holds the file exclusively; a writer
// still waits for it, even when its transaction read first.
TEST(TVelmoraDBJournal, ATransactionWaitsForAnotherConnectionsExclusiveLockAndThenWrites)
{
    SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE T (A INT)"), QStringLiteral("INSERT INTO T VALUES (1)")});
    struct Holder {
        explicit Holder(const QString& file) : connection(file) { held = connection.run(QStringLiteral("BEGIN EXCLUSIVE")); }
        OtherConnection connection;
        bool held = false;
        int waits = 0;
    } holder(data.folder().filePath("DB/VELMORA.MDB"));
    ASSERT_TRUE(holder.held);
    // Stands in for the seconds a real holder keeps the lock: it lets go at the first wait.
    sqlite3_busy_handler(
        handleOf(data.db()),
        [](void* self, int) {
            auto* h = static_cast<Holder*>(self);
            ++h->waits;
            if (h->held)
                h->held = !h->connection.run(QStringLiteral("COMMIT"));
            return 1;
        },
        &holder);

    data.db().beginTransaction();
    const int seen = data.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
    data.db().executeStatement(QStringLiteral("INSERT INTO T VALUES (?)"), {seen + 1});
    data.db().commitTransaction();
    sqlite3_busy_timeout(handleOf(data.db()), 5000);

    EXPECT_GE(holder.waits, 1);
    EXPECT_FALSE(holder.held);
    EXPECT_EQ(data.text(QStringLiteral("SELECT MAX(A) FROM T")), "2");
}

} // namespace
