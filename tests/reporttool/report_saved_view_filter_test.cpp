// A saved view's filter comes back from a stored text: its fields and operators reach SQL only
// as a column and one of the grid's comparisons, so the view narrows the report and can never
// widen it.
#include "platform/Errors.h"
#include "platform/grid/FilterCriteriaText.h"
#include "reporttool/PreviewStatements.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The criteria as a saved view holds them and gives them back.
FilterCriteria savedView(const char* field, const char* op, const QVariant& value, bool nullTest = false)
{
    FilterCriteria criteria;
    // The criterion sits directly under the root, so the view holds exactly one condition.
    criteria.root.items.push_back(
        FilterCriteriaItem::of(FilterCriterion{QString::fromUtf8(field), QString::fromUtf8(op), nullTest, value}));
    // The criteria are written to text and read back, so the cases below work on what a stored
    // view yields and not on the object built here. A field or operator that is refused later must
    // therefore survive this trip unchanged.
    const std::optional<FilterCriteria> back = filterCriteriaFromText(filterCriteriaToText(criteria));
    EXPECT_TRUE(back.has_value());
    // When the text cannot be read, the check above has already recorded the failure; empty
    // criteria are returned so that the test runs on without touching an empty optional.
    return back.value_or(FilterCriteria());
}

TEST(ReportSavedViewFilter, AFieldOrOperatorThatIsNoComparisonIsRefused)
{
    test::SqliteTestDatabase file;
    file.run({"CREATE TABLE REZ (KODU NVARCHAR(10), ADI NVARCHAR(20))",
              "INSERT INTO REZ VALUES ('1', 'Ali'), ('2', 'Ayşe'), ('3', 'x'), ('4', 'Veli')"});
    // The report itself leaves out KODU 4. A 4 among the rows of a running case would mean that
    // the view had widened the report.
    const QString finalSql = QStringLiteral("SELECT KODU, ADI FROM REZ WHERE KODU <> '4'");
    const struct {
        const char* name;
        FilterCriteria view;
        const char* refusal; // the start of the message; empty: runs
        // The KODU values that pass both the report's own WHERE and the view. With "=" and "A"
        // these are 1 and 2 (Ali, Ayşe), because the grid compares text by its start; NOT LIKE
        // "A%" leaves 3, since 4 is already gone.
        QStringList codes;
    } cases[] = {
        {"a prefix search", savedView("ADI", "=", QStringLiteral("A")), "", {"1", "2"}},
        {"not like", savedView("ADI", "NOT LIKE", QStringLiteral("A%")), "", {"3"}},
        {"an empty test", savedView("ADI", "<>", QVariant(), true), "", {"1", "2", "3"}},
        {"an operator that closes the brackets", savedView("ADI", "= 'x') OR (1=1) OR (ADI =", QStringLiteral("y")),
         "Karşılaştırma kabul edilmedi", {}},
        {"an operator with a second condition", savedView("ADI", "IS NULL OR 1=1 OR ADI =", QStringLiteral("y")),
         "Karşılaştırma kabul edilmedi", {}},
        {"a field that closes the brackets", savedView("ADI) OR (1=1", "=", QStringLiteral("y")),
         "Alan adı kabul edilmedi", {}},
        {"a field with a condition", savedView("ADI) OR (1=1) OR (ADI", "=", QStringLiteral("y")),
         "Alan adı kabul edilmedi", {}},
        {"an empty test on a field that closes the brackets", savedView("ADI IS NULL) OR (1=1", "=", QVariant(), true),
         "Alan adı kabul edilmedi", {}},
        {"a field with a comment", savedView("ADI = ADI --", "=", QStringLiteral("y")), "Alan adı kabul edilmedi", {}},
    };
    for (const auto& c : cases) {
        // An empty refusal text marks a case that must run. Its filter is built outside the try
        // block, so a refusal here fails the test.
        if (!*c.refusal) {
            const QString filter = PreviewGridFilter(c.view, nullptr);
            EXPECT_EQ(test::rowsAsText(file.db(), QStringLiteral("SELECT KODU FROM (")
                                                      + QAdoStatement(finalSql, filter, QStringLiteral("KODU"))
                                                      + QStringLiteral(") Q")),
                      c.codes)
                << c.name;
            continue;
        }
        // The refusal has to come while the filter text is being built, before there is a
        // statement to run.
        try {
            const QString filter = PreviewGridFilter(c.view, nullptr);
            // Reached when the filter was accepted; the text it produced is shown with the
            // failure.
            ADD_FAILURE() << c.name << ": " << filter.toStdString();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace velmora
