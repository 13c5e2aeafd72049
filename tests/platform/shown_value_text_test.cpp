// Booleans and times of day read the same wherever a value is shown or printed: a field's
// display text, the dataset's and the grid's models, a band report's fields and the report
// expressions.

#include "core/data/TVelmoraDB.h"
#include "platform/ValueText.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/MemoryBandSource.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(ShownValueText, BooleansAndTimesOfDayReadTheSameInEveryPlaceTheyAreShown)
{
    // Declared first because the dataset keeps using the connection. Locals are destroyed in
    // reverse order, so the grid and the model go before the dataset they read, and the dataset
    // before the database.
    test::SqliteTestDatabase data;
    // The day 1899-12-30 marks a bare time of day, and any other day at midnight a bare date. The
    // second SAAT is both and must read 00:00:00, so the day has to be looked at before the time.
    // The second TARIH has a time on a real day and shows both parts.
    data.run({QStringLiteral("CREATE TABLE T (NO INT, AKTARILDI BIT, SAAT DATETIME, TARIH DATETIME)"),
              QStringLiteral("INSERT INTO T VALUES (1, 1, '1899-12-30 04:25:41', '2024-03-05 00:00:00')"),
              QStringLiteral("INSERT INTO T VALUES (2, 0, '1899-12-30 00:00:00', '2024-03-05 08:00:01')")});
    const QStringList expected[] = {
        {QStringLiteral("Evet"), QStringLiteral("04:25:41"), QStringLiteral("05.03.2024")},
        {QStringLiteral("Hayır"), QStringLiteral("00:00:00"), QStringLiteral("05.03.2024 08:00:01")},
    };
    const QStringList names = {QStringLiteral("AKTARILDI"), QStringLiteral("SAAT"), QStringLiteral("TARIH")};

    DataSet rows;
    rows.setConnection(&data.db());
    rows.setCommandText(QStringLiteral("SELECT * FROM T ORDER BY NO"));
    rows.open();
    // The column's kind decides between Evet or Hayır and a plain number, so nothing below is
    // worth checking if BIT was not recognised.
    ASSERT_EQ(rows.fieldByName(QStringLiteral("AKTARILDI")).kind(), FieldKind::Boolean);
    DataSetModel model(rows);
    GridView grid;
    grid.setDataSet(&rows);
    report::MemoryBandSource band;
    // The fields are added in the order of names, because the rows appended below and
    // displayText(c) match them by position alone.
    band.addField(QStringLiteral("AKTARILDI"), report::BandFieldKind::Boolean);
    band.addField(QStringLiteral("SAAT"), report::BandFieldKind::DateTime);
    band.addField(QStringLiteral("TARIH"), report::BandFieldKind::DateTime);

    for (int row = 0; row < 2; ++row) {
        QVector<QVariant> values;
        for (const QString& name : names)
            values.append(rows.rowValue(row, rows.fieldByName(name).index()));
        band.addRow(values);
    }
    // The band source shows one row at a time, so its cursor starts here and moves with row in the
    // loop header. The other places are given the row number.
    band.first();
    for (int row = 0; row < 2; ++row, band.next()) {
        for (int c = 0; c < names.size(); ++c) {
            SCOPED_TRACE((names.at(c) + QStringLiteral(" row %1")).arg(row).toStdString());
            const DataField& field = rows.fieldByName(names.at(c));
            const QVariant value = rows.rowValue(row, field.index());
            const QString want = expected[row].at(c);
            EXPECT_EQ(field.displayText(value), want);
            EXPECT_EQ(model.data(model.index(row, field.index()), Qt::DisplayRole).toString(), want);
            // The grid's column is found by name, since its position need not equal the field's
            // index in the dataset.
            EXPECT_EQ(grid.model()->data(grid.model()->index(row, grid.columnIndex(names.at(c)))).toString(), want);
            EXPECT_EQ(band.displayText(c), want);
            // ValueText sees only the value and not the field's kind, so the stored bit is first
            // made a real bool. Otherwise it could be taken for a number.
            EXPECT_EQ(ValueText::toText(field.kind() == FieldKind::Boolean ? QVariant(value.toBool()) : value), want);
        }
    }
}

TEST(ShownValueText, ABooleanIsReadFromItsStoredAndItsShownWords)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"True", true},  {"false", false}, {"Evet", true},  {"EVET", true}, {"Hayır", false},
        {"HAYIR", false}, {"hayır", false}, {" 1 ", true},  {"0", false},   {"yes", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, truth] : cases) {
        EXPECT_EQ(ValueText::booleanOf(QString::fromUtf8(text)), truth) << text;
        bool ok = false;
        const QVariant stored = DataField::convert(QString::fromUtf8(text), FieldKind::Boolean, &ok);
        // A stored value is compared only where the word has a truth. For a word such as yes the
        // test fixes just that booleanOf gives no answer.
        if (truth) {
            EXPECT_EQ(stored, QVariant(*truth)) << text;
        }
    }
}

} // namespace
