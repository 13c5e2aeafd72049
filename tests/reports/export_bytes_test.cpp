// A list's exports and a result's XML data file, byte for byte against stored files: a table
// of the values an export gets wrong most easily (control characters, markup, formula-like
// texts, Turkish letters, blanks at the ends, half a surrogate pair, NULLs, numbers without a
// short form, dates before the spreadsheet's first day and at the calendar's end).
#include "support/ImageGolden.h"
#include "support/FixedResultConnection.h"
#include "support/XlsxReadBack.h"

#include "platform/Errors.h"
#include "platform/dataset/AdoXmlWriter.h"
#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/GridModel.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::FixedResultConnection;

// Ten fixed rows go through a real DataSet and GridModel, so the exports are tested without a
// database. The members build on each other in the order declared: the connection feeds the data
// set, and the model uses the data set and the columns. Keep the model last, so that it is
// destroyed first.
class ExportBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QVariant null;
        // The defaults give midnight, so at(2024, 2, 29) is a date-time without a time of day.
        const auto at = [](int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
            return QVariant(QDateTime(QDate(y, m, d), QTime(h, n, s, ms)));
        };
        connection.result.isSelect = true;
        // Each row below gives its values in this order, by position, so a new column needs a
        // value in every row.
        connection.result.columns = {{QStringLiteral("ID"), FieldKind::Integer},
                                     {QStringLiteral("ADI"), FieldKind::WideString},
                                     {QStringLiteral("TUTAR"), FieldKind::Float},
                                     {QStringLiteral("ADET"), FieldKind::Integer},
                                     {QStringLiteral("TARIH"), FieldKind::DateTime},
                                     {QStringLiteral("GUN"), FieldKind::Date},
                                     {QStringLiteral("BUYUK"), FieldKind::LargeInt},
                                     {QStringLiteral("PARA"), FieldKind::Currency}};
        // The sums are left to the machine on purpose: 57 * 0.02 gives 1.1400000000000001 and 0.1
        // + 0.2 gives 0.30000000000000004. 9007199254740993 is 2^53 + 1, which a double cannot
        // hold, so an export that goes through one ends in 992. The literal in row 2 is split
        // because a \x escape takes in every hex digit after it: "\x01b" would be one character.
        // Lone surrogates are not allowed in a literal, so they are added as QChar.
        connection.result.rows = {
            {1, QStringLiteral("Şükrü Çağlayan İĞÜÖ ıi"), 57 * 0.02, 3, at(2024, 2, 29), QDate(2024, 2, 29),
             qint64(9007199254740993LL), 12.5},
            {2, QStringLiteral("a\x01" "b\x1b" "c\td\ne\rf\x7f") + QChar(0x85), 0.1 + 0.2, -5, at(1899, 12, 30, 10, 30),
             QDate(1899, 12, 31), qint64(-1), -0.005},
            {3, QStringLiteral("=1+2"), 1e-7, 0, at(1900, 2, 28, 23, 59, 59), QDate(1900, 3, 1), qint64(0), null},
            {4, QStringLiteral("<b>&\"'x</b>"), 1e21, 2147483647, at(9999, 12, 31, 23, 59, 59), QDate(9999, 12, 31),
             null, 1234567.891},
            {5, null, null, null, null, null, null, null},
            {6, QStringLiteral("+90 532 ]]> %") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00), -0.0, null,
             at(100, 1, 1), QDate(1066, 10, 14), null, 0.0},
            {7, QStringLiteral("@SUM(A1) \U0001F600") + QChar(0xFFFE), 123456789.125, 1, at(2024, 3, 5, 10, 0, 0, 123),
             null, qint64(12), 3.0},
            {8, QStringLiteral("  boşluk  "), 1.5, 2, at(2024, 12, 31, 23, 59, 59), QDate(2000, 1, 1), null, 0.1 + 0.2},
            {9, QString(""), -1234.5678, -2147483647, at(1900, 1, 1), QDate(1900, 1, 1), null, -0.0},
            // A date and a number met again: a column's repeated values keep their texts.
            {10, QStringLiteral("Şükrü"), 0.1 + 0.2, 3, at(2024, 2, 29), QDate(2024, 2, 29), qint64(-1), 12.5},
        };
        rows.setConnection(&connection);
        rows.setCommandText(QStringLiteral("SELECT * FROM DEGER"));
        rows.open();
        // Fields exist only once the data set is open. The second caption has markup characters,
        // so the headings need escaping as well as the cells.
        for (int i = 0; i < rows.fieldCount(); ++i) {
            GridColumn column;
            column.fieldName = rows.field(i).fieldName();
            column.caption = i == 1 ? QStringLiteral("Adı <&>") : column.fieldName;
            columns.push_back(column);
        }
        model = std::make_unique<GridModel>(rows, columns);
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // A file that cannot be opened reads as empty, which fails the expectation with its path, and
    // the test goes on. No text mode is used, so line ends arrive unchanged.
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        EXPECT_FALSE(bytes.isEmpty()) << file.toStdString();
        return bytes;
    }

    QTemporaryDir folder;
    FixedResultConnection connection;
    DataSet rows;
    std::vector<GridColumn> columns; // the model keeps them by reference
    std::unique_ptr<GridModel> model;
};

TEST_F(ExportBytesTest, TheListsExportsKeepTheirBytes)
{
    GridExporter exporter(*model);
    // The ending of the name picks the format through formatOf, and the same name finds the stored
    // file.
    for (const char* file : {"liste.html", "liste.xml", "liste.txt"}) {
        const QString name = QString::fromLatin1(file);
        exporter.exportTo(path(name), GridExporter::formatOf(name), QStringLiteral("Değerler <&>"));
        test::expectBytesGolden(QStringLiteral("reports/exports/") + name, read(path(name)));
    }
    // An xlsx file is a ZIP container, whose bytes can differ through compression and entry times
    // while the content is the same, so only the worksheet part is compared.
    exporter.exportTo(path(QStringLiteral("liste.xlsx")), GridExporter::Format::Xlsx, QStringLiteral("Değerler <&>"));
    const QByteArray sheet = test::XlsxReadBack::part(path(QStringLiteral("liste.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(sheet.isEmpty());
    test::expectBytesGolden(QStringLiteral("reports/exports/liste.sheet.xml"), sheet);
}

// The writer takes the data set and not the grid model, so the captions play no part, and its
// result is compared without a file in between.
TEST_F(ExportBytesTest, TheResultsXmlDataFileKeepsItsBytes)
{
    test::expectBytesGolden(QStringLiteral("reports/exports/rapor.xml"), AdoXmlWriter::write(rows));
}

} // namespace VELMORA_TEST_FILE
