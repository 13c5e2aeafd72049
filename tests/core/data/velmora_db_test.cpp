/*
 * Runs TVelmoraDB through opening, reading, index listing, transactions and errors. Tests of a
 * failing open set up a temporary program folder and a connection string by hand; most others
 * start from SqliteTestDatabase, which supplies an open connection through db(). A connection
 * string, or a beforeConnect hook that sets one, has to be in place before open(). Failures arrive
 * as exceptions, and some tests write through database() directly to act as another program would.
 */
#include "core/data/DatabaseError.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SqliteTestDatabase;

// Opens the connection as a side effect: after an empty result db is left open. Tests call it
// again in their failure text, which gtest evaluates only when the check has failed.
QString openError(TVelmoraDB& db)
{
    try {
        db.open();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

TEST(TVelmoraDB, MissingLocalFileIsAClearErrorAndNothingIsCreated)
{
    test::TempProgramFolder folder;
    TVelmoraDB db;
    db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\YOK.MDB")));
    EXPECT_TRUE(openError(db).startsWith("Veritabanı dosyası bulunamadı: ")) << openError(db).toStdString();
    EXPECT_FALSE(db.connected());
    // SQLite by default creates a missing file when it opens one, so open() has to find out
    // beforehand. Not even the DB folder may appear.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("DB")));
}

TEST(TVelmoraDB, DamagedOrUnreadableLocalFileIsAClearErrorAndLeftAsItWas)
{
    test::TempProgramFolder folder;
    const QByteArray garbage = "this is not a database file, only text that a user put here\n";
    folder.writeFile("DB/VELMORA.MDB", garbage);
    // A folder with a database's name: the path exists, so this is not the missing-file case, yet
    // it cannot be read as a file.
    QDir().mkpath(folder.filePath("DB/KLASOR.MDB"));
    TVelmoraDB db;
    db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
    // SQLite opens a file without looking at its content and reports a foreign format only at the
    // first read. The error must come from open() all the same, not from a later statement.
    EXPECT_TRUE(openError(db).startsWith("Veritabanı dosyası açılamadı; dosya bozuk")) << openError(db).toStdString();
    EXPECT_EQ(folder.readFile("DB/VELMORA.MDB"), garbage);
    // The same object takes a new connection string after a failed open, so a failure must not
    // leave it half connected.
    db.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\KLASOR.MDB")));
    EXPECT_TRUE(openError(db).startsWith("Veritabanı dosyası okunamıyor: "));
}

TEST(TVelmoraDB, WrongServerIsAClearError)
{
    test::TempProgramFolder folder;
    TVelmoraDB db;
    // Data Source holds host and port, parted by a comma. Port 1 on the local machine normally has
    // no listener, so the attempt fails without a real server.
    db.setConnectionString(QStringLiteral(
        "Provider=SQLOLEDB;User ID=SA;Password=x;Persist Security Info=True;Initial Catalog=H1;Data Source=127.0.0.1,1"));
    // Known from the connection string alone, before any attempt to connect.
    EXPECT_TRUE(db.isSqlServer());
    const QString error = openError(db);
    EXPECT_TRUE(error.startsWith("SQL Server'a bağlanılamadı.\nSunucu: 127.0.0.1,1\nVeritabanı: H1")) << error.toStdString();
    EXPECT_FALSE(error.contains("Password")) << "the password stays out of the message";
    EXPECT_FALSE(db.connected());
}

TEST(TVelmoraDB, NoConnectionStringAskedTheDialogWhichConnectedItself)
{
    // Supplies the database file that the hook further down opens; its own connection is not used
    // here.
    SqliteTestDatabase data;
    TVelmoraDB db;
    // With neither a connection string nor a hook, open() has nothing to go by and says so.
    EXPECT_EQ(openError(db), "Veritabanı bağlantı bilgisi yok; bir veritabanı seçilmedi.");
    int prepared = 0;
    // The hook runs inside db.open() and opens the same object, so the outer call must accept a
    // connection that is already up when the hook returns.
    db.beforeConnect = [&](TVelmoraDB& self) {
        ++prepared;
        self.beforeConnect = nullptr; // the dialog connects with its own choice
        self.setConnectionString(SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
        self.open();
    };
    db.open();
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(db.connected());
}

TEST(TVelmoraDB, EachInstanceHasItsOwnConnection)
{
    SqliteTestDatabase data;
    TVelmoraDB second(QStringLiteral("DBSetup"));
    // The same connection string puts both objects on one file, which is why the second can read
    // the row the first inserts.
    second.setConnectionString(data.db().connectionString());
    second.open();
    EXPECT_NE(second.connectionName(), data.db().connectionName());
    data.run({QStringLiteral("CREATE TABLE T (A INT)"), QStringLiteral("INSERT INTO T VALUES (1)")});
    EXPECT_EQ(second.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    second.close();
    // Qt shares a connection among all users of its name. With one name for both objects, closing
    // the second would have closed the first as well.
    EXPECT_TRUE(data.db().connected());
}

TEST(TVelmoraDB, ResultsCarryKindsAndStorageRules)
{
    SqliteTestDatabase data;
    // SQLite barely enforces column types, so the field kinds expected below have to come from the
    // declared type names.
    data.run({QStringLiteral("CREATE TABLE K (ID INT, ADI NVARCHAR(30), TARIH DATETIME, AKTIF BIT, TUTAR FLOAT, "
                             "NOTU NTEXT, FIYAT DECIMAL(18,2), OTOID INTEGER PRIMARY KEY AUTOINCREMENT)")});
    // Values are bound, so the quote in O'NEIL needs no doubling. NOTU and FIYAT stay null, and
    // SQLite fills OTOID itself.
    data.db().executeStatement(QStringLiteral("INSERT INTO K (ID, ADI, TARIH, AKTIF, TUTAR) VALUES (?,?,?,?,?)"),
                               {7, QStringLiteral("O'NEIL"), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)), true, 1.5});
    // The cast shows the stored form, before the column's declared type turns it into a date.
    EXPECT_EQ(data.text(QStringLiteral("SELECT CAST(TARIH AS TEXT) FROM K")), "2024-02-03 04:05:06"); // stored as text
    const QueryResult r = data.db().execute(QStringLiteral("SELECT * FROM K"));
    ASSERT_EQ(r.columns.size(), 8);
    EXPECT_EQ(r.columns[0].kind, FieldKind::Integer);
    EXPECT_EQ(r.columns[1].kind, FieldKind::WideString);
    EXPECT_EQ(r.columns[1].size, 30);
    EXPECT_EQ(r.columns[2].kind, FieldKind::DateTime);
    EXPECT_EQ(r.columns[3].kind, FieldKind::Boolean);
    EXPECT_EQ(r.columns[4].kind, FieldKind::Float);
    EXPECT_EQ(r.columns[5].kind, FieldKind::WideMemo);
    EXPECT_EQ(r.columns[6].kind, FieldKind::Bcd);
    EXPECT_TRUE(r.columns[7].autoIncrement);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][1].toString(), "O'NEIL");
    EXPECT_EQ(r.rows[0][2].toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(r.rows[0][3], QVariant(true));
    EXPECT_EQ(data.db().primaryKey(QStringLiteral("[K]")), QStringList{"OTOID"});
}

// The indexes a list's order may read by: each one's columns in order, a partial index left
// out (it lacks rows), an expression ending the columns an order can name.
TEST(TVelmoraDB, OrderingIndexesAreTheWholeTablesIndexesUpToAnExpression)
{
    SqliteTestDatabase data;
    // NO gets no entry in the expected list: an INTEGER PRIMARY KEY is SQLite's row id and has no
    // index of its own.
    data.run({QStringLiteral("CREATE TABLE T (NO INTEGER PRIMARY KEY, A INT, B INT, C NVARCHAR(10))"),
              QStringLiteral("CREATE INDEX T_AB ON T (A, B)"), QStringLiteral("CREATE UNIQUE INDEX T_C ON T (C)")});
    // SQLite's own forms, as another program may have made them in the file.
    for (const char* sql : {"CREATE INDEX T_BPART ON T (B) WHERE B > 0", "CREATE INDEX T_EXPR ON T (C, B + 1, A)"}) {
        // Goes straight to the driver's connection, so the SQL reaches SQLite as written.
        QSqlQuery q(data.db().database());
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
    }
    // The table is found from "[t]" although it was created as T: brackets and letter case do not
    // matter.
    std::vector<QStringList> indexes = data.db().orderingIndexes(QStringLiteral("[t]"));
    // The order in which the indexes are listed is not part of the check, so they are sorted
    // first.
    std::sort(indexes.begin(), indexes.end());
    // {"C"} stands here twice: once for T_C, and once for T_EXPR, which is cut at B + 1 and so
    // loses the A behind it. T_BPART is missing because it holds only rows with B > 0.
    EXPECT_EQ(indexes, (std::vector<QStringList>{{"A", "B"}, {"C"}, {"C"}}));
    EXPECT_TRUE(data.db().orderingIndexes(QStringLiteral("NOTABLE")).empty());
}

// A table missing when a list first asked for its indexes shows them once another program
// has made it.
TEST(TVelmoraDB, OrderingIndexesOfATableMadeLaterAreSeen)
{
    SqliteTestDatabase data;
    // This first question is what matters: an empty answer remembered from here would hide the
    // index created below.
    EXPECT_TRUE(data.db().orderingIndexes(QStringLiteral("LATER")).empty());
    for (const char* sql : {"CREATE TABLE LATER (NO INTEGER PRIMARY KEY, A INT)", "CREATE INDEX LATER_A ON LATER (A)"}) {
        QSqlQuery q(data.db().database());
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
    }
    EXPECT_EQ(data.db().orderingIndexes(QStringLiteral("LATER")), (std::vector<QStringList>{{"A"}}));
}

TEST(TVelmoraDB, StartTransBeginsOnlyOnceAndObserversSeeStatements)
{
    // Writes down the calls in the order they come. It is registered by pointer, so it has to
    // outlive its registration; it is declared before the database for that reason too.
    struct Recorder : ConnectionObserver {
        QStringList seen;
        void willExecute(TVelmoraDB&, const QString& sql) override { seen << "will " + sql; }
        void executeComplete(TVelmoraDB&, const QString& sql, const QString& error) override
        {
            seen << (error.isEmpty() ? "done " : "failed ") + sql;
        }
        void beginTransComplete(TVelmoraDB&) override { seen << "begin"; }
        void commitTransComplete(TVelmoraDB&, const QString&) override { seen << "commit"; }
        void rollbackTransComplete(TVelmoraDB&, const QString&) override { seen << "rollback"; }
    } recorder;
    SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE T (A INT)")});
    data.db().addObserver(&recorder);
    EXPECT_EQ(data.db().StartTrans(), 0);
    // The second call also returns 0 but starts nothing, so the list below holds a single "begin".
    EXPECT_EQ(data.db().StartTrans(), 0);
    data.db().executeStatement(QStringLiteral("INSERT INTO T VALUES (1)"));
    // The failed statement is reported to the observer and thrown to the caller, but does not end
    // the transaction; the rollback is recorded only when it is asked for.
    EXPECT_THROW(data.db().executeStatement(QStringLiteral("INSERT INTO YOK VALUES (1)")), AppError);
    data.db().rollbackTransaction();
    // Taken off before the count, or that SELECT would be recorded too.
    data.db().removeObserver(&recorder);
    // The rollback undid the one good insert. The table is still there because it was created
    // before the transaction began.
    EXPECT_EQ(data.text(QStringLiteral("SELECT COUNT(*) FROM T")), "0");
    EXPECT_EQ(recorder.seen, (QStringList{"begin", "will INSERT INTO T VALUES (1)", "done INSERT INTO T VALUES (1)",
                                          "will INSERT INTO YOK VALUES (1)", "failed INSERT INTO YOK VALUES (1)",
                                          "rollback"}));
}

} // namespace

namespace VELMORA_TEST_FILE {

// A select's rows on the local file are stepped past the driver; each kind of value, a date
// repeated over rows and one changing, must read as the driver gives it.
TEST(TVelmoraDB, SelectRowsKeepEveryKindOfValue)
{
    SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE V (ID INT, ADI NVARCHAR(30), TARIH DATETIME, AKTIF BIT, TUTAR FLOAT, RESIM IMAGE)")});
    const QString day = QStringLiteral("2024-02-03 04:05:06");
    for (const QVariantList& values : {
             // The length is given because the bytes start with a zero, where a plain C string
             // would end.
             QVariantList{1, QStringLiteral("Şükrü"), day, 1, 1.5, QByteArray("\x00\xFF", 2)},
             QVariantList{2, QStringLiteral("Ayşe"), day, 0, QVariant(), QVariant()},
             QVariantList{3, QVariant(), QStringLiteral("2024-12-31 00:00:00"), QVariant(), -2, QByteArray("A")},
             QVariantList{qlonglong(9223372036854775807LL), QStringLiteral("x"), QVariant(), 1, 0, QVariant()},
         })
        data.db().executeStatement(QStringLiteral("INSERT INTO V VALUES (?,?,?,?,?,?)"), values);
    const QueryResult r = data.db().execute(QStringLiteral("SELECT * FROM V ORDER BY ID"));
    const QDateTime time(QDate(2024, 2, 3), QTime(4, 5, 6));
    // The values that test the limits: the largest 64-bit integer, which an int or a double could
    // not hold exactly, and the whole numbers -2 and 0, which must come back as floating point
    // from a FLOAT column. The bits 1 and 0 must read as true and false, and a null must stay null
    // in each kind of column.
    const std::vector<QVector<QVariant>> expected{
        {qlonglong(1), QStringLiteral("Şükrü"), time, true, 1.5, QByteArray("\x00\xFF", 2)},
        {qlonglong(2), QStringLiteral("Ayşe"), time, false, QVariant(), QVariant()},
        {qlonglong(3), QVariant(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)), QVariant(), -2.0, QByteArray("A")},
        {qlonglong(9223372036854775807LL), QStringLiteral("x"), QVariant(), true, 0.0, QVariant()},
    };
    ASSERT_EQ(r.rows.size(), expected.size());
    for (size_t row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected[row].size(); ++column) {
            const QVariant& want = expected[row][column];
            const QVariant& got = r.rows[row][column];
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row).arg(column).toStdString());
            // Nulls are compared only for being null, since a null from a driver may carry a type
            // that the empty QVariant() lacks.
            EXPECT_EQ(got.isNull(), want.isNull());
            if (!want.isNull()) {
                EXPECT_EQ(got, want);
            }
        }
    }
}

// An error met while stepping is the statement's error; a kept statement stepped to its limit
// runs again from its start.
TEST(TVelmoraDB, SelectStepsStopAtAnErrorOrTheLimit)
{
    SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE N (ID INT)"), QStringLiteral("INSERT INTO N VALUES (1), (2), (3), (4)")});
    // On the first row, which the driver steps, and on a later one, which the cursor steps.
    for (const int failing : {1, 3}) {
        SCOPED_TRACE(failing);
        try {
            // SQLite's abs raises an error for the smallest 64-bit integer, which has no positive
            // counterpart. It is written as a subtraction because 9223372036854775808 does not fit
            // an integer and would be read as floating point. With failing = 3, rows 1 and 2 are
            // read before the error comes.
            data.db().execute(QStringLiteral("SELECT CASE WHEN ID = %1 THEN abs(-9223372036854775807 - 1) ELSE ID END "
                                             "FROM N ORDER BY ID")
                                  .arg(failing));
            // Reached only if execute returned, which would mean that the error was lost and a
            // short result passed for a whole one.
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("integer overflow"))) << e.message().toStdString();
            EXPECT_FALSE(e.nativeCode().isEmpty());
            EXPECT_EQ(e.nativeCode(), QStringLiteral("1")) << "SQLITE_ERROR";
        }
    }
    const QString kept = QStringLiteral("SELECT ID FROM N WHERE ID >= ? ORDER BY ID");
    // From 2 on there are three rows, and the limit stops after 2 and 3. A statement not set back
    // to its start would go on with 4 in the second round.
    for (int round = 0; round < 2; ++round) {
        const QueryResult first = data.db().readAtMost(kept, 2, {2});
        ASSERT_EQ(first.rows.size(), 2u);
        EXPECT_EQ(first.rows[0][0].toInt(), 2);
        EXPECT_EQ(first.rows[1][0].toInt(), 3);
    }
    // The same SQL with a new value and no limit: neither the old 2 nor the earlier stop may
    // linger, so all four rows come.
    EXPECT_EQ(data.db().execute(kept, {1}).rows.size(), 4u);
}

} // namespace VELMORA_TEST_FILE
