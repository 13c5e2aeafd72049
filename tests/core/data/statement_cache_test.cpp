// Statements kept prepared on the local file: what runs again must behave as a fresh one.
#include "core/data/SqlDialect.h"
#include "core/data/StatementCache.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SqliteTestDatabase;

// The column names in result order, to show whether a statement run again reports the table as it
// is now or as it was.
QStringList names(const QueryResult& result)
{
    QStringList out;
    for (const ColumnInfo& column : result.columns)
        out << column.name;
    return out;
}

class StatementCacheTest : public ::testing::Test {
protected:
    // data is a member, so it is built before this body runs and T can be made here.
    StatementCacheTest()
    {
        data.run({QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY, A NVARCHAR(10))"),
                  QStringLiteral("INSERT INTO T VALUES (1, 'bir')"), QStringLiteral("INSERT INTO T VALUES (2, 'iki')")});
    }
    // Another connection on the same file, as the program's other data module has.
    std::unique_ptr<TVelmoraDB> second()
    {
        // The same connection string opens the same file. A test holds the result as a local, so
        // it closes before the fixture's data does.
        auto db = std::make_unique<TVelmoraDB>(QStringLiteral("DBSetup"));
        db->setConnectionString(data.db().connectionString());
        db->open();
        return db;
    }

    SqliteTestDatabase data;
};

TEST_F(StatementCacheTest, StatementsRunAgainSeeSchemaChangesOfEitherConnection)
{
    TVelmoraDB& db = data.db();
    // Three kinds of read: columns that follow the table, one named column whose type may change,
    // and a count. Each runs before the schema changes, so that a kept statement has the chance to
    // go stale.
    const QString all = QStringLiteral("SELECT * FROM T WHERE ID = ?");
    const QString named = QStringLiteral("SELECT A FROM T WHERE ID = ?");
    const QString counted = QStringLiteral("SELECT COUNT(*) FROM T");
    EXPECT_EQ(names(db.execute(all, {1})), (QStringList{"ID", "A"}));
    EXPECT_EQ(db.scalar(named, {1}).toString(), "bir");
    EXPECT_EQ(db.scalar(counted).toInt(), 2);
    // Run twice because a statement without bound values is kept only from its second run.
    EXPECT_EQ(db.scalar(counted).toInt(), 2);

    db.executeStatement(QStringLiteral("ALTER TABLE T ADD COLUMN B NVARCHAR(5)"));
    db.executeStatement(QStringLiteral("UPDATE T SET B = 'x' WHERE ID = ?"), {1});
    QueryResult r = db.execute(all, {1});
    EXPECT_EQ(names(r), (QStringList{"ID", "A", "B"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][2].toString(), "x");

    // The other connection replaces the table: A becomes a date, a row is added.
    auto other = second();
    other->executeStatement(QStringLiteral("DROP TABLE T"));
    other->executeStatement(QStringLiteral("CREATE TABLE T (ID INT, A DATETIME, C INT, D INT)"));
    other->executeStatement(QStringLiteral("INSERT INTO T VALUES (1, '2024-05-06 07:08:09', 3, 4)"));
    other->executeStatement(QStringLiteral("INSERT INTO T VALUES (5, NULL, 6, 7)"));
    // The same text gave the string bir before. A column kind remembered from that run would bring
    // the new value back as text instead of a date-time.
    r = db.execute(named, {1});
    ASSERT_EQ(r.columns.size(), 1);
    EXPECT_EQ(r.columns[0].kind, FieldKind::DateTime);
    EXPECT_EQ(r.rows.at(0).at(0).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(names(db.execute(all, {5})), (QStringList{"ID", "A", "C", "D"}));
    EXPECT_EQ(db.scalar(counted).toInt(), 2);
}

// The steps share one connection and build on each other. Each failure is followed by a good run
// of the same text, which would go wrong if the error or the old values stayed with the kept
// statement.
TEST_F(StatementCacheTest, AStatementThatFailedRunsAgainAsAFreshOne)
{
    TVelmoraDB& db = data.db();
    // expected stays invalid where there is no row to read, and the loop then checks only that
    // nothing is thrown.
    struct Step {
        const char* sql;
        QVariantList values;
        bool fails;
        QVariant expected; // the first column of the first row
    };
    const QString insert = QStringLiteral("INSERT INTO T (ID, A) VALUES (?, ?)");
    const Step steps[] = {
        {"INSERT INTO T (ID, A) VALUES (?, ?)", {3, "üç"}, false, {}},
        {"INSERT INTO T (ID, A) VALUES (?, ?)", {3, "yine"}, true, {}}, // the key is taken
        {"INSERT INTO T (ID, A) VALUES (?, ?)", {4, "dört"}, false, {}},
        {"SELECT json(?)", {"{\"a\":1}"}, false, "{\"a\":1}"},
        {"SELECT json(?)", {"{bozuk"}, true, {}}, // fails while it steps
        {"SELECT json(?)", {"[2]"}, false, "[2]"},
        {"SELECT A FROM T WHERE ID = ?", {4}, false, "dört"},
        {"SELECT A FROM T WHERE ID = ?", {4, 5}, true, {}}, // one value too many
        {"SELECT A FROM T WHERE ID = ?", {3}, false, "üç"},
    };
    for (const Step& step : steps) {
        // The same SQL comes up several times, so the trace adds the values to tell the steps
        // apart.
        SCOPED_TRACE(std::string(step.sql) + " " + QVariant(step.values).toStringList().join(',').toStdString());
        if (step.fails) {
            // A taken key, an error in the middle of stepping and a wrong number of values must
            // all arrive as AppError.
            EXPECT_THROW(db.execute(QString::fromUtf8(step.sql), step.values), AppError);
            continue;
        }
        const QueryResult r = db.execute(QString::fromUtf8(step.sql), step.values);
        if (step.expected.isValid()) {
            ASSERT_EQ(r.rows.size(), 1u);
            EXPECT_EQ(r.rows[0][0].toString(), step.expected.toString());
        }
    }
    // Shows that the refused row left nothing behind: ID 3 still has its first text, not yine. The
    // sub-query puts the rows in ID order before they are joined.
    EXPECT_EQ(data.text(QStringLiteral("SELECT GROUP_CONCAT(A, ',') FROM (SELECT A FROM T ORDER BY ID)")),
              "bir,iki,üç,dört");
}

TEST_F(StatementCacheTest, KeptStatementsHoldNoLockAndGoBeforeTheirConnection)
{
    TVelmoraDB& db = data.db();
    // The second round gets the statement without values kept too. T has two rows and scalar needs
    // only the first, which is where a reader could stay open.
    for (int i = 0; i < 2; ++i) {
        db.execute(QStringLiteral("SELECT ID, A FROM T WHERE ID > ?"), {0});
        db.scalar(QStringLiteral("SELECT A FROM T ORDER BY ID"));
    }
    // No reader left behind: the other connection writes and folds the whole log back.
    auto other = second();
    other->executeStatement(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {3, "üç"});
    EXPECT_EQ(other->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).rows.at(0).at(0).toInt(), 0)
        << "a kept statement still reads";

    // Qt takes a plain function pointer as handler, so the lambda cannot capture anything and the
    // list has to be static. It outlives the test, hence the clear.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    // Qt warns when a connection is removed while queries still use it, so kept statements have to
    // be dropped before the close.
    db.close();
    db.open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT A FROM T WHERE ID > ?"), {2}).toString(), "üç");
    // Here the target changes while the connection is open, without a close() in the test. A
    // statement kept from the first file would still find T and not throw.
    db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\IKINCI.MDB")));
    db.createLocalFile = true;
    db.open();
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT A FROM T WHERE ID > ?"), {2}), AppError) << "a new file has no T";
    // Put back before the comparison, since the lambda would go on swallowing the messages of
    // later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList()) << "a statement outlived its connection";
}

// Uses the cache directly. take hands a statement over and removes it, and put gives it back as
// the one used last, so a statement that is running is not in the cache.
TEST(StatementCache, KeepsTheStatementsUsedLastAndOnlyThoseWhoseColumnsAreFixed)
{
    SqliteTestDatabase data;
    // These queries carry no SQL; the cache finds them by the text given to put.
    const auto prepared = [&data] { return std::make_unique<QSqlQuery>(data.db().database()); };
    StatementCache cache(2);
    EXPECT_TRUE(cache.worthKeeping(QStringLiteral("SELECT A FROM T WHERE ID = ?"), true));
    EXPECT_FALSE(cache.worthKeeping(QStringLiteral("SELECT A FROM T"), false)) << "not before its second run";
    // The same call as the one before it, with another answer: the cache has noted the first run.
    EXPECT_TRUE(cache.worthKeeping(QStringLiteral("SELECT A FROM T"), false));
    cache.put(QStringLiteral("a"), prepared());
    cache.put(QStringLiteral("b"), prepared());
    // Taking a and putting it back makes it the newest, so the order a, b becomes b, a. With room
    // for two, c then pushes out b.
    cache.put(QStringLiteral("a"), cache.take(QStringLiteral("a")));
    cache.put(QStringLiteral("c"), prepared());
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.take(QStringLiteral("b")), nullptr);
    EXPECT_NE(cache.take(QStringLiteral("a")), nullptr);
    EXPECT_EQ(cache.take(QStringLiteral("a")), nullptr) << "taken out while it runs";

    struct Case {
        const char* sql;
        bool fixed;
    };
    // A star that lists columns may mean other columns after a schema change, while COUNT(*) gives
    // one column whatever the table holds. The last two cases have fixed columns and are refused
    // all the same, which costs only a new prepare.
    const Case cases[] = {
        {"SELECT A, B FROM T WHERE ID = ?", true},
        {"SELECT COUNT(*) FROM T", true},
        {"SELECT COUNT( * ), MAX(A) FROM T", true},
        {"INSERT INTO T (A) VALUES (?)", true},
        {"SELECT * FROM T WHERE ID = ?", false},
        {"SELECT T.*, U.B FROM T JOIN U ON U.ID = T.ID", false},
        {"SELECT A*2 FROM T", false},
        {"SELECT A FROM T WHERE B = '*'", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementCache::keepsItsColumns(QString::fromLatin1(c.sql)), c.fixed) << c.sql;
}

TEST(StorageText, DaysAndTimesAreBoundInTheStorageForm)
{
    const SqlDialect sqlite(false);
    struct Case {
        QVariant value;
        QVariant bound;
    };
    // Fractions are cut, not rounded: 23:59:59.500 on 31 December stays in its year. Years are
    // padded to four digits so that text order is time order, a time alone is set on 1899-12-30,
    // and a UTC value keeps its own clock reading.
    const Case cases[] = {
        {QDate(2024, 2, 29), "2024-02-29 00:00:00"},
        {QDate(999, 1, 2), "0999-01-02 00:00:00"},
        {QTime(7, 5, 3, 999), "1899-12-30 07:05:03"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 500)), "2024-12-31 23:59:59"},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC), "2024-01-02 03:04:05"},
        {QDate(), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Compared as text, so the invalid date has to come out empty.
        EXPECT_EQ(sqlite.bindValue(c.value).toString(), c.bound.toString());
    }
    EXPECT_EQ(sqlite.dateLiteral(QDate(2024, 2, 29)), "'2024-02-29 00:00:00'");
    EXPECT_EQ(SqlDialect::sqliteDateTimeText(QDateTime()), "");
}

} // namespace
