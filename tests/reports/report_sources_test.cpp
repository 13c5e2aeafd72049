// The rows a report reads from a real SQLite connection, and the report context's start values.

#include "support/ReportTestSupport.h"
#include "core/util/ProgramFolders.h"

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "reports/text/SqlReportQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Opens a small SQLite file with two rows that between them hold a NULL, a decimal number, a text
// and two date-times. The query objects are local to the tests, so they are gone when the
// destructor drops the connection; Qt warns when a connection is removed while still in use.
class ReportSources : public ReportTest {
protected:
    // The connection name already has its value here, as members are initialised before the
    // constructor's body runs.
    ReportSources()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(folder.filePath(QStringLiteral("kaynak.db")));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // M has no declared type, so its kind has to be found from what it holds.
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (N INTEGER, F FLOAT, S TEXT, D DATETIME, M)")));
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO T VALUES (NULL, 1.5, 'a', '2024-02-28 00:00:00', NULL),"
                                          " (2, NULL, NULL, '2024-02-29 13:45:00', 7.25)")));
    }
    ~ReportSources() override { QSqlDatabase::removeDatabase(connection); }

    const QString connection = QStringLiteral("report-sources");
};

TEST_F(ReportSources, QueryRowsAreReadWithKindsAndTexts)
{
    SqlReportQuery query(QSqlDatabase::database(connection));
    // Sorting by D puts the row with the NULL number first, so IKI, which is N * 2, is NULL there
    // too.
    query.RunSQL(QStringLiteral("SELECT N, F, S, D, M, N * 2 AS IKI FROM T ORDER BY D"));
    ReportRowSource& rows = query.rows();
    ASSERT_EQ(rows.fieldCount(), 6);
    EXPECT_EQ(rows.fieldKind(0), ReportFieldKind::Integer);
    EXPECT_EQ(rows.fieldKind(1), ReportFieldKind::Float);
    EXPECT_EQ(rows.fieldKind(2), ReportFieldKind::Text);
    EXPECT_EQ(rows.fieldKind(3), ReportFieldKind::DateTime); // the stored date-time text form
    EXPECT_EQ(rows.fieldKind(4), ReportFieldKind::Float);    // untyped column, kind from its values
    // The alias is IKI in the query: names are found whatever their case.
    EXPECT_EQ(rows.fieldIndex(QStringLiteral("iki")), 5);

    QStringList first;
    for (int i = 0; i < rows.fieldCount(); ++i)
        first.append(rows.fieldText(i));
    // NULLs read as empty texts, numbers take a decimal comma, and a time of midnight is left out;
    // the next row keeps its 13:45:00.
    EXPECT_EQ(first, QStringList({"", "1,5", "a", "28.02.2024", "", ""}));
    rows.next();
    EXPECT_EQ(rows.fieldText(3), QStringLiteral("29.02.2024 13:45:00"));
    EXPECT_EQ(rows.fieldText(4), QStringLiteral("7,25"));
    rows.next();
    EXPECT_TRUE(rows.eof());
    // Reading past the last row gives a null value and does not fail.
    EXPECT_TRUE(rows.value(0).isNull());
}

TEST_F(ReportSources, OtherStatementsRunWithoutRowsAndErrorsRaise)
{
    SqlReportQuery query(QSqlDatabase::database(connection));
    query.RunSQL(QStringLiteral("SELECT N FROM T"));
    // The same object ran a SELECT just before, so its fields and rows have to be cleared by a
    // statement that returns none.
    query.RunSQL(QStringLiteral("UPDATE T SET N = 5"));
    EXPECT_EQ(query.rows().fieldCount(), 0);
    EXPECT_TRUE(query.rows().eof());
    query.RunSQL(QStringLiteral("SELECT COUNT(*) FROM T WHERE N = 5"));
    EXPECT_EQ(query.rows().value(0).toInt(), 2);
    EXPECT_THROW(query.RunSQL(QStringLiteral("SELECT X FROM YOK")), AppError);
    // The test is exact: two leading spaces pass, but three do not, nor does lower case.
    EXPECT_TRUE(SqlReportQuery::isSelect(QStringLiteral("  SELECT 1")));
    EXPECT_FALSE(SqlReportQuery::isSelect(QStringLiteral("   SELECT 1")));
    EXPECT_FALSE(SqlReportQuery::isSelect(QStringLiteral("select 1")));
}

TEST_F(ReportSources, StartValuesComeFromTheSettings)
{
    const QString key = QStringLiteral("Printer|Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)");
    services.pcConfig.insert(key, QStringLiteral("9"));
    context.readStartValues(services);
    EXPECT_EQ(context.ListOutputType, 9);
    EXPECT_TRUE(context.SecondTitle.isEmpty());
    // A missing second title is written back to the connection settings file.
    IniFile ini(folder.filePath(QStringLiteral("Database.Ini")));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2")));

    // The file has to be saved first, as readStartValues takes the second title from it.
    ini.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QStringLiteral("Şube 2"));
    ASSERT_TRUE(ini.save());
    services.pcConfig.insert(key, QStringLiteral("Yazici"));
    context.readStartValues(services);
    // A setting that is not a number gives 0, replacing the 9 read before.
    EXPECT_EQ(context.ListOutputType, 0);
    EXPECT_EQ(context.SecondTitle, QStringLiteral("Şube 2"));

    // After a reset, current() starts again with an empty second title and RPR as the folder name.
    ReportContext::reset();
    EXPECT_TRUE(ReportContext::current().SecondTitle.isEmpty());
    EXPECT_EQ(ReportContext::current().RprFolderName, QStringLiteral("RPR"));
}

} // namespace
} // namespace velmora::test
