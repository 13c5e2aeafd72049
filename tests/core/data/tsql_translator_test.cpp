/*
 * Pins the T-SQL to SQLite translation by its exact output text and by the errors it raises. A
 * small in-memory catalogue tells the translator which columns a table has and their types, and
 * those types decide how operators and literals are written. Translation returns a list of
 * statements, which the tests join with line feeds, while a refused statement arrives as an
 * AppError whose message is searched. Further tests cover nesting depth, the reuse of earlier
 * translations and the database names that are accepted.
 */
#include "core/data/TsqlEmitter.h"
#include "core/data/TsqlTranslator.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// T(ADI text, TARIH date, N number) and U(KODU text).
class SmallCatalog : public tsql::Catalog {
public:
    SmallCatalog()
    {
        // The column names and the name-to-type map are filled separately, so a column added to
        // one has to be added to the other.
        t.names = {"ADI", "TARIH", "N"};
        t.types = {{"ADI", tsql::ValueType::Text}, {"TARIH", tsql::ValueType::DateTime}, {"N", tsql::ValueType::Number}};
        u.names = {"KODU"};
        u.types = {{"KODU", tsql::ValueType::Text}};
    }
    // Table names match in either case. The pointer refers to a member, so the catalogue must
    // outlive its use; null stands for an unknown table, such as V in the case whose sides are
    // decided at run time.
    const tsql::TableColumns* columns(const QString& table) override
    {
        // Counted before the lookup, so questions about unknown tables count too.
        ++asked;
        if (table.compare("T", Qt::CaseInsensitive) == 0)
            return &t;
        if (table.compare("U", Qt::CaseInsensitive) == 0)
            return &u;
        return nullptr;
    }
    tsql::TableColumns t;
    tsql::TableColumns u;
    // Lets the caching test see whether a translation consulted the catalogue again.
    int asked = 0;
};

struct Case {
    const char* name;
    const char* tsql;
    // Several resulting statements are written here as one text with a line feed between them, as
    // for the ALTER TABLE that adds two columns.
    const char* sqlite;
};

// TOP moves to the end as LIMIT, and each union branch is wrapped in its own sub-select because
// SQLite allows LIMIT only after the whole compound. UPDATE and DELETE pick their rows through
// rowid instead. Column types steer the plus sign: text gives ||, numbers keep +, and an unknown
// side gives TSQL_ADD. Beside a date column a literal is rewritten to the full stored form, so
// '20261212' becomes '2026-12-12 00:00:00' and '10:15' becomes '1899-12-30 10:15:00'. IDENTITY and
// the separate key constraint merge into the column, since SQLite takes AUTOINCREMENT only on an
// INTEGER PRIMARY KEY.
const Case cases[] = {
    {"read hints go", "SELECT * FROM [T] WITH(NOLOCK) WHERE N=1", "SELECT * FROM \"T\" WHERE (\"N\" = 1)"},
    {"hint list and bare hint", "SELECT A.N FROM T A WITH (NOLOCK, READPAST) JOIN U (NOLOCK) ON A.ADI=U.KODU",
     "SELECT \"A\".\"N\" FROM \"T\" AS \"A\" JOIN \"U\" ON (\"A\".\"ADI\" = \"U\".\"KODU\")"},
    {"top with order", "SELECT TOP 5 * FROM T ORDER BY N", "SELECT * FROM \"T\" ORDER BY \"N\" LIMIT 5"},
    {"distinct top in parentheses", "SELECT DISTINCT TOP (3) ADI FROM T", "SELECT DISTINCT \"ADI\" FROM \"T\" LIMIT 3"},
    {"top of a sub-select stays inside",
     "SELECT N FROM T WHERE ADI IN (SELECT TOP 1 KODU FROM U ORDER BY KODU) AND N=1",
     "SELECT \"N\" FROM \"T\" WHERE ((\"ADI\" IN (SELECT \"KODU\" FROM \"U\" ORDER BY \"KODU\" LIMIT 1)) AND (\"N\" = 1))"},
    {"each union branch keeps its top", "SELECT TOP 1 ADI FROM T UNION ALL SELECT TOP 1 KODU FROM U",
     "SELECT * FROM (SELECT \"ADI\" FROM \"T\" LIMIT 1) UNION ALL SELECT * FROM (SELECT \"KODU\" FROM \"U\" LIMIT 1)"},
    {"a comment cannot swallow the limit", "SELECT TOP 1 ADI FROM T -- son",
     "SELECT \"ADI\" FROM \"T\" LIMIT 1"},
    {"comments and literals", "SELECT /* TOP 1 (NOLOCK) */ 'WITH(NOLOCK) TOP 5 [dbo]. N''x''' AS A FROM T",
     "SELECT 'WITH(NOLOCK) TOP 5 [dbo]. N''x''' COLLATE Turkish_CI_AS AS \"A\" FROM \"T\""},
    {"schema and unicode literal", "SELECT * FROM [dbo].[T] WHERE ADI=N'Şişli'",
     "SELECT * FROM \"T\" WHERE (\"ADI\" = 'Şişli')"},
    {"texts join", "SELECT 'X: ' + ADI + KODU FROM T, U", "SELECT (('X: ' || \"ADI\") || \"KODU\") COLLATE Turkish_CI_AS FROM \"T\", \"U\""},
    {"numbers add", "SELECT N + 1 FROM T", "SELECT (\"N\" + 1) FROM \"T\""},
    {"unknown sides decide at run time", "SELECT X + N, X + Y FROM V",
     "SELECT TSQL_ADD(\"X\", \"N\") COLLATE Turkish_CI_AS, TSQL_ADD(\"X\", \"Y\") COLLATE Turkish_CI_AS FROM \"V\""},
    {"date minus a number", "SELECT TARIH - 1 FROM T", "SELECT TSQL_SUB(\"TARIH\", 1) FROM \"T\""},
    {"an expression compares under the Turkish collation", "SELECT N FROM T WHERE ISNULL(ADI,'')='TEL'",
     "SELECT \"N\" FROM \"T\" WHERE (IFNULL(\"ADI\", '') COLLATE Turkish_CI_AS = 'TEL')"},
    {"a date literal takes the stored form", "SELECT N FROM T WHERE TARIH = '20261212' OR TARIH > '2026-12-12T10:00'",
     "SELECT \"N\" FROM \"T\" WHERE ((\"TARIH\" = '2026-12-12 00:00:00') OR (\"TARIH\" > '2026-12-12 10:00:00'))"},
    {"a bound date keeps the column's index", "SELECT N FROM T WHERE TARIH = ?",
     "SELECT \"N\" FROM \"T\" WHERE (\"TARIH\" = ?)"},
    {"a date against another text goes through the date collation", "SELECT N FROM T, U WHERE TARIH = KODU",
     "SELECT \"N\" FROM \"T\", \"U\" WHERE (\"TARIH\" COLLATE TSQL_DATE = \"KODU\")"},
    {"order and group by an expression", "SELECT UPPER(ADI) AS A FROM T GROUP BY UPPER(ADI) ORDER BY A DESC",
     "SELECT UPPER(\"ADI\") COLLATE Turkish_CI_AS AS \"A\" FROM \"T\" GROUP BY UPPER(\"ADI\") COLLATE Turkish_CI_AS "
     "ORDER BY \"A\" COLLATE Turkish_CI_AS DESC"},
    {"functions", "SELECT LEFT(ADI, 2), RIGHT (ADI,1), DATEADD(dd, -1, TARIH), CONVERT(VARCHAR(10), TARIH, 104) FROM T",
     "SELECT TSQL_LEFT(\"ADI\", 2) COLLATE Turkish_CI_AS, TSQL_RIGHT(\"ADI\", 1) COLLATE Turkish_CI_AS, "
     "TSQL_DATEADD('DAY', (-1), \"TARIH\"), TSQL_CONVERT(\"TARIH\", 'TEXT', 10, 104, 1) COLLATE Turkish_CI_AS FROM \"T\""},
    {"update top", "UPDATE TOP (1) T SET ADI='x' WHERE N > 0",
     "UPDATE \"T\" SET \"ADI\" = 'x' WHERE rowid IN (SELECT rowid FROM \"T\" WHERE (\"N\" > 0) LIMIT 1)"},
    {"delete top", "DELETE TOP (2) FROM T", "DELETE FROM \"T\" WHERE rowid IN (SELECT rowid FROM \"T\" LIMIT 2)"},
    {"update from its own table", "UPDATE T SET N = ISNULL(N,0) + 1 FROM T (NOLOCK) WHERE [ADI] = 'A'",
     "UPDATE \"T\" SET \"N\" = (IFNULL(\"N\", 0) + 1) WHERE (\"ADI\" = 'A')"},
    {"update through a join", "UPDATE A SET N = 1 FROM T A INNER JOIN U ON U.KODU = A.ADI WHERE A.N = 0",
     "UPDATE \"T\" AS \"A\" SET \"N\" = 1 FROM \"U\" WHERE (\"U\".\"KODU\" = \"A\".\"ADI\") AND (\"A\".\"N\" = 0)"},
    {"insert a date", "INSERT INTO T (ADI, TARIH) VALUES ('a', '20261212 10:15')",
     "INSERT INTO \"T\" (\"ADI\", \"TARIH\") VALUES ('a', '2026-12-12 10:15:00')"},
    {"a time alone is stored on day zero", "UPDATE T SET TARIH = '07:05:03' WHERE TARIH > '10:15'",
     "UPDATE \"T\" SET \"TARIH\" = '1899-12-30 07:05:03' WHERE (\"TARIH\" > '1899-12-30 10:15:00')"},
    {"create table", "CREATE TABLE [dbo].[X]([ID] [int] IDENTITY(1,1) NOT NULL, [ADI] [nvarchar](15) NULL, "
                     "NOTU NTEXT, UZUN NVARCHAR(MAX), T DATETIME DEFAULT (getdate()), "
                     "CONSTRAINT [PK_X] PRIMARY KEY CLUSTERED ([ID] ASC)) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
     "CREATE TABLE \"X\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"ADI\" NVARCHAR(15) COLLATE Turkish_CI_AS, "
     "\"NOTU\" NTEXT COLLATE Turkish_CI_AS, \"UZUN\" NVARCHAR COLLATE Turkish_CI_AS, \"T\" DATETIME DEFAULT (GETDATE()))"},
    {"added columns", "ALTER TABLE [T] ADD [ACIKLAMA] NVarChar (100), SAY INT",
     "ALTER TABLE \"T\" ADD COLUMN \"ACIKLAMA\" NVARCHAR(100) COLLATE Turkish_CI_AS\n"
     "ALTER TABLE \"T\" ADD COLUMN \"SAY\" INT"},
    {"index", "CREATE UNIQUE NONCLUSTERED INDEX IX_T ON dbo.T (ADI ASC, N DESC) ON [PRIMARY]",
     "CREATE UNIQUE INDEX \"IX_T\" ON \"T\" (\"ADI\", \"N\" DESC)"},
    {"data layer's own SQLite", "SAVEPOINT SPREADID2", "SAVEPOINT SPREADID2"},
    {"batch", "DELETE FROM T; SELECT 1", "DELETE FROM \"T\"\nSELECT 1"},
    {"page of an ordered select", "SELECT N FROM T ORDER BY N OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY",
     "SELECT \"N\" FROM \"T\" ORDER BY \"N\" LIMIT 10 OFFSET 20"},
    {"other database on the server", "SELECT * FROM RAVUVIRIVA..T", "SELECT * FROM \"T\""},
    {"a comment line ended by a lone CR", "--- Rapor yükle toplam 1 kayıt \rSELECT N FROM T",
     "SELECT \"N\" FROM \"T\""},
    {"a comment line ended by CR LF", "-- x\r\nSELECT N FROM T -- y\rWHERE N = 1",
     "SELECT \"N\" FROM \"T\" WHERE (\"N\" = 1)"},
    {"top 100 percent is every row", "SELECT TOP 100 PERCENT * FROM (SELECT N FROM T) T ORDER BY N",
     "SELECT * FROM (SELECT \"N\" FROM \"T\") AS \"T\" ORDER BY \"N\""},
};

TEST(TsqlTranslator, WritesEachFormAsSqlite)
{
    SmallCatalog catalog;
    for (const Case& c : cases) {
        // A new translator for each case, so no result can depend on a translation kept from an
        // earlier one.
        TsqlTranslator translator(&catalog);
        try {
            EXPECT_EQ(translator.translate(QString::fromUtf8(c.tsql))->statements.join("\n").toStdString(), c.sqlite)
                << c.name;
        } catch (const AppError& e) {
            // Catching the refusal inside the loop reports it under the case's name and lets the
            // remaining cases run.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(TsqlTranslator, RefusesWithTheReasonThePlaceAndTheStatement)
{
    struct Refused {
        const char* tsql;
        const char* where; // "satır L, sütun C"
        const char* reason;
    };
    // Lines and columns count from 1 and point at the start of the offending piece: in the first
    // statement 26 characters precede @ID, hence column 27. For the unclosed text the place is its
    // opening quote, at column 20 of the second line, not the end of the input where the closing
    // quote is missed.
    const Refused refused[] = {
        {"SELECT N FROM T WHERE X = @ID", "satır 1, sütun 27", "değişken"},
        {"EXEC SPREADID2 'T'", "satır 1, sütun 1", "EXEC"},
        {"SELECT DATENAME(month, TARIH) FROM T", "satır 1, sütun 8", "DATENAME"},
        {"SELECT N\nFROM T WHERE ADI = 'abc", "satır 2, sütun 20", "kapanmayan metin"},
        {"SELECT * FROM OTHERDB.dbo.T", "satır 1, sütun 15", "başka bir veritabanı"},
        {"SELECT TOP 1 WITH TIES N FROM T ORDER BY N", "satır 1, sütun 14", "WITH TIES"},
        {"INSERT INTO T (TARIH) VALUES ('yarın')", "satır 1, sütun 31", "tarih"},
        {"SELECT N FROM T WHERE N = 1 N", "satır 1, sütun 29", "beklenmeyen"},
    };
    SmallCatalog catalog;
    // Shared by all the statements, so a refusal must leave the translator able to handle the next
    // one.
    TsqlTranslator translator(&catalog);
    for (const Refused& r : refused) {
        try {
            translator.translate(QString::fromUtf8(r.tsql));
            // Reached only when translate returned without throwing, which is itself the failure.
            ADD_FAILURE() << "translated: " << r.tsql;
        } catch (const AppError& e) {
            const QString message = e.message();
            EXPECT_TRUE(message.contains(QString::fromUtf8(r.where))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromUtf8(r.reason))) << message.toStdString();
            // The message has to close with the whole statement, unshortened.
            EXPECT_TRUE(message.endsWith(QString::fromUtf8(r.tsql))) << message.toStdString();
        }
    }
}

// Nesting and chains are read up to 500 levels; a deeper statement is refused, not a crash.
TEST(TsqlTranslator, RefusesAStatementNestedDeeperThanItsTreeMayGo)
{
    // The glue goes between the parts only: repeat("N", 3, " + ") gives "N + N + N".
    const auto repeat = [](const QString& part, int times, const QString& glue) {
        return QStringList(QList<QString>(times, part)).join(glue);
    };
    // parens(2) gives "((1))".
    const auto parens = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QLatin1Char('1') + QString(depth, QLatin1Char(')'));
    };
    struct Shape {
        const char* name;
        std::function<QString(int)> sql;
    };
    // Operator chains count as depth too, because a chain groups to the left: three joined terms
    // become ((a + b) + c), one level more for each further term. The minus signs are glued with a
    // blank since two together would start a comment. Sub-selects at n = 2 read "SELECT (SELECT
    // (1))".
    const Shape shapes[] = {
        {"plus", [&](int n) { return "SELECT " + repeat("N", n, " + ") + " FROM T"; }},
        {"or", [&](int n) { return "SELECT N FROM T WHERE " + repeat("N = 1", n, " OR "); }},
        {"and", [&](int n) { return "SELECT N FROM T WHERE " + repeat("N = 1", n, " AND "); }},
        {"times", [&](int n) { return "SELECT " + repeat("N", n, " * ") + " FROM T"; }},
        {"parentheses", [&](int n) { return "SELECT " + parens(n) + " FROM T"; }},
        {"signs", [&](int n) { return "SELECT " + repeat("-", n, " ") + " 1 FROM T"; }},
        {"not", [&](int n) { return "SELECT N FROM T WHERE " + repeat("NOT", n, " ") + " N = 1"; }},
        {"sub-selects", [&](int n) { return repeat("SELECT (", n, "") + "1" + QString(n, QLatin1Char(')')); }},
    };
    SmallCatalog catalog;
    TsqlTranslator translator(&catalog);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // 200 levels lie well under the limit, so every shape must still translate.
        EXPECT_NO_THROW(translator.translate(shape.sql(200)));
        // 600 is moderately past the limit of 500; 100000 is deep enough that recursion without a
        // limit could exhaust the stack.
        for (int deep : {600, 100000}) {
            try {
                translator.translate(shape.sql(deep));
                ADD_FAILURE() << "translated at " << deep;
            } catch (const AppError& e) {
                // Only the start of the message is printed, because it carries the statement,
                // which is very long at these depths.
                EXPECT_TRUE(e.message().contains(QStringLiteral("çok derin"))) << e.message().left(200).toStdString();
            }
        }
    }
}

TEST(TsqlTranslator, KeepsTranslationsOnlyWhereTheCatalogueKnewEveryTable)
{
    SmallCatalog catalog;
    TsqlTranslator translator(&catalog);
    translator.translate("SELECT ADI FROM T");
    // The count after the first translation is the baseline; the same text again must leave it
    // unchanged, which shows the answer came from the kept translation.
    const int asked = catalog.asked;
    translator.translate("SELECT ADI FROM T");
    EXPECT_EQ(catalog.asked, asked);
    EXPECT_EQ(translator.cached(), 1);
    // A table created later must be looked at again.
    translator.translate("SELECT A FROM LATER");
    translator.translate("SELECT A FROM LATER");
    // Still the single entry for T: the catalogue returned null for LATER, so neither of its
    // translations was kept.
    EXPECT_EQ(translator.cached(), 1);
}

// "DB..T" names the connection's own database: the setup database on the local file, the
// central report database on the central file; any other database is refused.
TEST(TsqlTranslator, TakesTheConnectionsOwnDatabaseOnly)
{
    struct Own {
        const char* ownDatabase;
        const char* tsql;
        // Whether the statement should be translated; false expects the refusal that names another
        // database.
        bool taken;
    };
    // The database name matches without regard to case, with the schema given or left empty. The
    // same two names appear with the roles swapped, so acceptance must follow the connection's own
    // name and not a fixed list. A four-part name is refused as well.
    const Own cases[] = {
        {"RAVUVIRIVA", "SELECT N FROM RAVUVIRIVA..T", true},
        {"RAVUVIRIVA", "SELECT N FROM ravuviriva.dbo.T", true},
        {"RAVUVIRIVA", "SELECT N FROM STD_REPORTS..T", false},
        {"STD_REPORTS", "SELECT N FROM STD_REPORTS..T", true},
        {"STD_REPORTS", "SELECT N FROM RAVUVIRIVA..T", false},
        {"STD_REPORTS", "SELECT N FROM A.B.C.T", false},
    };
    SmallCatalog catalog;
    for (const Own& c : cases) {
        TsqlTranslator translator(&catalog, 16, QString::fromLatin1(c.ownDatabase));
        try {
            // Every accepted form gives the same text, as the database and schema prefixes are
            // dropped.
            EXPECT_EQ(translator.translate(QString::fromLatin1(c.tsql))->statements.join("\n").toStdString(),
                      "SELECT \"N\" FROM \"T\"")
                << c.tsql;
            // Runs only after a translation that did not throw, so a statement that should have
            // been refused fails here.
            EXPECT_TRUE(c.taken) << c.ownDatabase << ": " << c.tsql;
        } catch (const AppError& e) {
            EXPECT_FALSE(c.taken) << c.ownDatabase << ": " << e.what();
            // Checks the reason as well, so that a refusal on other grounds, such as a syntax
            // error, does not pass.
            EXPECT_TRUE(e.message().contains("başka bir veritabanı")) << e.what();
        }
    }
}

} // namespace
