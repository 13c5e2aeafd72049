/*
 * Compares the schema statements as text in both dialects and then runs them on SQLite. SchemaDdl
 * writes one SQL Server text, the test connection translates it, and two small table definitions
 * supply the cases that differ: a numbered key, a numbered column outside the key, defaults,
 * collated text and a unique index. The later tests show that the translated statements number
 * rows, keep keys and defaults, and survive names containing quote characters.
 */
#include "support/SchemaTestDatabase.h"
#include "core/schema/SchemaColumns.h"
#include "core/schema/SchemaDdl.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using namespace schemacolumns;

// An identity key, a required text with a default, 8-bit text, a date and a flag.
TableDef simpleTable()
{
    ColumnDef name = notNull(nvarchar("AD", 20));
    // defaultValue is SQL text, not the value itself: two apostrophes give DEFAULT (''), and the 0
    // below gives DEFAULT (0).
    name.defaultValue = QStringLiteral("''");
    ColumnDef active = bit("AKTIF");
    active.defaultValue = QStringLiteral("0");
    return {QStringLiteral("T1"), {identityKey("ID"), name, varchar("WEB", 100), datetime("TARIH"), active}, {}, {}};
}

// A composite key and an identity column that is not the key.
TableDef compositeTable()
{
    // Key columns keep their order in the constraint, here (A, B), and the index keeps its own, F
    // before A; the true makes it unique.
    return {QStringLiteral("T2"),
            {key(integer("A")), key(nvarchar("B", 3)), identity("SIRA"), ntext("M"), floating("F")},
            {indexOn("IX_T2_F", {"F", "A"}, true)},
            {}};
}

TEST(SchemaDdlTest, OneTextForTheServerTranslatedForTheLocalFile)
{
    struct Case {
        const char* what;
        std::function<QString()> render;
        const char* sqlServer;
        const char* sqlite;
    };
    // SQLite numbers a column by itself when it is the INTEGER PRIMARY KEY, so for T1 the separate
    // constraint is folded into the column. SIRA in T2 is not the key, so its translation has a
    // second statement, a trigger that fills in the number after the insert.
    const Case cases[] = {
        {"identity key, text with default, date, flag", [] { return SchemaDdl::createTableSql(simpleTable()); },
         "CREATE TABLE [T1] ([ID] INT IDENTITY(1,1) NOT NULL, [AD] NVARCHAR(20) NOT NULL DEFAULT (''), "
         "[WEB] VARCHAR(100) NULL, [TARIH] DATETIME NULL, [AKTIF] BIT NULL DEFAULT (0), "
         "CONSTRAINT [PK_T1] PRIMARY KEY ([ID]))",
         "CREATE TABLE \"T1\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, "
         "\"AD\" NVARCHAR(20) COLLATE Turkish_CI_AS NOT NULL DEFAULT (''), "
         "\"WEB\" VARCHAR(100) COLLATE Turkish_CI_AS, \"TARIH\" DATETIME, \"AKTIF\" BIT DEFAULT (0))"},
        {"composite key, identity that is not the key, long text", [] { return SchemaDdl::createTableSql(compositeTable()); },
         "CREATE TABLE [T2] ([A] INT NOT NULL, [B] NVARCHAR(3) NOT NULL, [SIRA] INT IDENTITY(1,1) NOT NULL, "
         "[M] NTEXT NULL, [F] FLOAT NULL, CONSTRAINT [PK_T2] PRIMARY KEY ([A], [B]))",
         "CREATE TABLE \"T2\" (\"A\" INT NOT NULL, \"B\" NVARCHAR(3) COLLATE Turkish_CI_AS NOT NULL, "
         "\"SIRA\" INTEGER IDENTITY, \"M\" NTEXT COLLATE Turkish_CI_AS, \"F\" FLOAT, "
         "CONSTRAINT \"PK_T2\" PRIMARY KEY (\"A\", \"B\"))\n"
         "CREATE TRIGGER IF NOT EXISTS \"TR_T2_SIRA\" AFTER INSERT ON \"T2\" FOR EACH ROW WHEN NEW.\"SIRA\" IS NULL "
         "BEGIN UPDATE \"T2\" SET \"SIRA\" = (SELECT COALESCE(MAX(\"SIRA\"), 0) + 1 FROM \"T2\") WHERE rowid = "
         "NEW.rowid; END"},
        {"unique index on two columns",
         [] { return SchemaDdl::createIndexSql(QStringLiteral("T2"), compositeTable().indexes.first()); },
         "CREATE UNIQUE INDEX [IX_T2_F] ON [T2] ([F], [A])", "CREATE UNIQUE INDEX \"IX_T2_F\" ON \"T2\" (\"F\", \"A\")"},
        {"added column", [] { return SchemaDdl::addColumnSql(QStringLiteral("ODALAR"), nvarchar("MINIBARDURUM", 10)); },
         "ALTER TABLE [ODALAR] ADD [MINIBARDURUM] NVARCHAR(10) NULL",
         "ALTER TABLE \"ODALAR\" ADD COLUMN \"MINIBARDURUM\" NVARCHAR(10) COLLATE Turkish_CI_AS"},
        {"added flag column", [] { return SchemaDdl::addColumnSql(QStringLiteral("RES"), smallint("SCIN")); },
         "ALTER TABLE [RES] ADD [SCIN] SMALLINT NULL", "ALTER TABLE \"RES\" ADD COLUMN \"SCIN\" SMALLINT"},
    };
    test::SchemaTestDatabase db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.render(), QString::fromUtf8(c.sqlServer));
        // One server statement may become several for SQLite; they are joined with a line break,
        // as in the T2 text.
        EXPECT_EQ(db.connection().sqliteText(c.render()).join("\n"), QString::fromUtf8(c.sqlite));
    }
    // Inside brackets a closing bracket is doubled, while the double quote needs no escape:
    // Oda]"No becomes [Oda]]"No].
    EXPECT_EQ(SchemaDdl::quoteIdentifier(QStringLiteral("Oda]\"No")), QStringLiteral("[Oda]]\"No]"));
    EXPECT_EQ(SchemaDdl::createTableStatements(compositeTable()),
              QStringList({SchemaDdl::createTableSql(compositeTable()),
                           SchemaDdl::createIndexSql(QStringLiteral("T2"), compositeTable().indexes.first())}));
}

TEST(SchemaDdlTest, IdentityColumnsAreNumberedOnSqlite)
{
    test::SchemaTestDatabase db;
    QStringList statements = SchemaDdl::createTableStatements(simpleTable());
    statements += SchemaDdl::createTableStatements(compositeTable());
    ASSERT_EQ(db.execAll(statements), "");

    // The key numbers itself; a row that left out the defaulted columns gets their defaults.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO T1 (TARIH) VALUES ('2024-05-01 00:00:00')"),
                          QStringLiteral("INSERT INTO T1 (AD, AKTIF) VALUES ('x', 1)")}), "");
    // The fields are number, text and flag: "1//0" is the row that gave just a date, with an empty
    // AD and AKTIF 0.
    EXPECT_EQ(db.column(QStringLiteral("SELECT ID || '/' || AD || '/' || AKTIF FROM T1 ORDER BY ID")),
              QStringList({QStringLiteral("1//0"), QStringLiteral("2/x/1")}));

    // The trigger numbers after the largest value, also past one given by hand.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO T2 (A, B) VALUES (1, 'a')"),
                          QStringLiteral("INSERT INTO T2 (A, B) VALUES (2, 'a')"),
                          QStringLiteral("INSERT INTO T2 (A, B, SIRA) VALUES (3, 'a', 10)"),
                          QStringLiteral("INSERT INTO T2 (A, B) VALUES (4, 'a')")}), "");
    // The first row finds no number and gets 0 + 1 = 1, the second gets 2. The given 10 is not
    // NULL, so the trigger leaves it, and the fourth row gets 10 + 1 = 11.
    EXPECT_EQ(db.column(QStringLiteral("SELECT SIRA FROM T2 ORDER BY A")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("11")}));
    // The composite key holds: the same pair again is refused.
    EXPECT_NE(db.exec(QStringLiteral("INSERT INTO T2 (A, B) VALUES (1, 'a')")), "");
}

TEST(SchemaDdlTest, NamesWithQuoteCharactersSurviveOnSqlite)
{
    test::SchemaTestDatabase db;
    // The table name holds the bracket that ends a T-SQL name, the column the quote that ends a
    // SQLite one, and the index both brackets, so both ways of quoting have something to escape.
    const QString table = QStringLiteral("Oda]Durum");
    ColumnDef name = nvarchar("Ad\"Soyad", 20);
    const TableDef def{table, {identityKey("ID"), name}, {IndexDef{QStringLiteral("IX_[a]"), {name.name}, false}}, {}};

    ASSERT_EQ(db.execAll(SchemaDdl::createTableStatements(def)), "");
    // The names are quoted the server's way, as [Oda]]Durum], and have to arrive at SQLite as the
    // plain names again.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Ayşe')")
                          .arg(SchemaDdl::quoteIdentifier(table), SchemaDdl::quoteIdentifier(name.name))), "");
    EXPECT_EQ(db.columnNames(table), QStringList({QStringLiteral("ID"), QStringLiteral("Ad\"Soyad")}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Oda]Durum'")),
              QStringList({QStringLiteral("IX_[a]")}));
}

} // namespace
} // namespace velmora
