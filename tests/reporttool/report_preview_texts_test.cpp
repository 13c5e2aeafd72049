// The preview's statements, zoom texts, saved-view text, filter text form and workbook reader.
#include "platform/Errors.h"
#include "platform/grid/FilterCriteriaText.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reporttool/PreviewStatements.h"
#include "reporttool/PreviewTexts.h"
#include "reporttool/PreviewViewText.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Expected texts are compared to the character, so blanks count. With neither filter nor order the
// SQL gets only a trailing blank; with either one it becomes the derived table T, and each missing
// part leaves its own blank behind.
TEST(PreviewStatements, WrapTheFinalSqlInTheirThreeShapes)
{
    const QString sql = QStringLiteral("SELECT * FROM X");
    EXPECT_EQ(QAdoStatement(sql, {}, {}), QStringLiteral("SELECT * FROM X "));
    EXPECT_EQ(QAdoStatement(sql, {}, QStringLiteral("ADI")),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM X) T  ORDER BY ADI"));
    EXPECT_EQ(QAdoStatement(sql, QStringLiteral(" (A = 1)"), {}),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM X) T WHERE 1=1 AND  (A = 1) "));
    // The filter brings its own leading blank, hence two blanks after AND, and the order its own
    // as well, hence two before ORDER BY.
    EXPECT_EQ(QAdoStatement(sql, QStringLiteral(" (A = 1)"), QStringLiteral("ADI,TUTAR DESC")),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM X) T WHERE 1=1 AND  (A = 1)  ORDER BY ADI,TUTAR DESC"));
    // The flag in each pair means descending: false leaves the bare name, true adds DESC. The
    // names are joined by a comma without a blank.
    EXPECT_EQ(GridOrderText({{QStringLiteral("ADI"), false}, {QStringLiteral("TUTAR"), true}}),
              QStringLiteral("ADI,TUTAR DESC"));
    // No sort columns give an empty text, which is the value QAdoStatement takes above as "no
    // order".
    EXPECT_EQ(GridOrderText({}), QString());
}

TEST(PreviewTexts, ZoomBoxTextsReadAndShow)
{
    struct Case {
        const char* text;
        double zoom;
    };
    // Blanks are dropped wherever they stand, the percent sign may be missing and a comma works as
    // the decimal point: "112,5" is read as 112.5 and divided by 100 to give 1.125.
    for (const Case& c : {Case{"150 %", 1.5}, Case{"75%", 0.75}, Case{" 1 2 5 % ", 1.25}, Case{"112,5", 1.125}}) {
        const auto zoom = ZoomFromText(QString::fromUtf8(c.text));
        ASSERT_TRUE(zoom.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*zoom, c.zoom) << c.text;
    }
    // A percent sign with no digits counts as nothing entered, so the result is empty instead of
    // an error.
    EXPECT_FALSE(ZoomFromText(QStringLiteral(" % ")).has_value());
    // These do throw: a word, a negative number, zero, a number too large for a double and a
    // second percent sign. The message quotes the text as it was typed.
    for (const char* bad : {"abc", "-50", "0", "1e999", "12%%"}) {
        try {
            ZoomFromText(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' geçerli bir sayı değil.").arg(QString::fromUtf8(bad)));
        }
    }
    // A half goes to the even neighbour.
    EXPECT_EQ(ZoomText(1.125), QStringLiteral("112%"));
    // The values are exact in binary, so these are true ties: 12.5 goes down to 12 while 37.5 goes
    // up to 38. Rounding halves up would give 13 here.
    EXPECT_EQ(ZoomText(0.125), QStringLiteral("12%"));
    EXPECT_EQ(ZoomText(0.375), QStringLiteral("38%"));
    EXPECT_EQ(ZoomText(0.25), QStringLiteral("25%"));
    EXPECT_EQ(ReadyText(1, 3), QStringLiteral("Hazır - 1 / 3"));
}

// The criteria go to text and back, and the text is then written again. Equal texts cover fields
// and operators; the checks by item cover the value types, which two equal texts alone would not
// prove.
TEST(FilterCriteriaText, KeepsEveryValueWithItsType)
{
    FilterCriteria criteria;
    criteria.root.op = FilterListOperator::OrNot;
    const auto criterion = [](const char* field, const char* op, QVariant value, bool expression = false) {
        return FilterCriteriaItem::of(FilterCriterion{QString::fromLatin1(field), QString::fromLatin1(op), expression, value});
    };
    criteria.root.items.push_back(criterion("ADI", "=", QStringLiteral("O'Brien \"x\" = {}")));
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double on
    // the way would turn it into 9007199254740992.
    criteria.root.items.push_back(criterion("ADET", "<", qlonglong(9007199254740993LL)));
    criteria.root.items.push_back(criterion("TUTAR", ">=", 100.5));
    criteria.root.items.push_back(criterion("AKTIF", "=", true));
    // A null value with the expression flag set: both must come back, the null as null and not as
    // an empty text.
    criteria.root.items.push_back(criterion("NOTU", "=", QVariant(), true));
    FilterCriteriaList nested;
    nested.op = FilterListOperator::And;
    // BETWEEN carries its two bounds as a list in one value; second() reads the upper one further
    // down.
    nested.items.push_back(criterion("TARIH", "BETWEEN", QVariantList{QDate(2024, 1, 1), QDate(2024, 1, 31)}));
    nested.items.push_back(criterion("SAAT", "=", QTime(14, 30)));
    nested.items.push_back(criterion("ZAMAN", "=", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7))));
    criteria.root.items.push_back(FilterCriteriaItem::of(nested));
    criteria.active = false;

    const QString text = filterCriteriaToText(criteria);
    // Text without line breaks can stand as one value in a line-based layout, such as the Filter
    // line in the saved-view test below.
    EXPECT_FALSE(text.contains(u'\n'));
    const auto back = filterCriteriaFromText(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(filterCriteriaToText(*back), text);
    EXPECT_FALSE(back->active);
    EXPECT_EQ(back->root.op, FilterListOperator::OrNot);
    EXPECT_EQ(back->root.items[0].criterion.value.typeId(), QMetaType::QString);
    EXPECT_EQ(back->root.items[1].criterion.value.toLongLong(), 9007199254740993LL);
    EXPECT_EQ(back->root.items[2].criterion.value.typeId(), QMetaType::Double);
    EXPECT_EQ(back->root.items[3].criterion.value.typeId(), QMetaType::Bool);
    EXPECT_TRUE(back->root.items[4].criterion.expression);
    EXPECT_TRUE(back->root.items[4].criterion.value.isNull());
    const FilterCriteriaList& list = back->root.items[5].list;
    // Item 5 is the nested list, pushed sixth. The assertion stops the test before the reads below
    // would index into an empty list.
    ASSERT_TRUE(back->root.items[5].isList);
    EXPECT_EQ(list.items[0].criterion.second().toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(list.items[1].criterion.value.toTime(), QTime(14, 30));
    EXPECT_EQ(list.items[2].criterion.value.toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7)));

    // In turn: empty text, an array where an object belongs, an unknown list operator, a month 13,
    // and a field that is a number. Damaged text gives an empty result and does not throw.
    for (const char* bad : {"", "[]", "{\"root\":{\"list\":\"xor\",\"items\":[]}}",
                            "{\"root\":{\"list\":\"and\",\"items\":[{\"field\":\"A\",\"op\":\"=\",\"value\":{\"t\":\"d\",\"v\":\"2024-13-01\"}}]}}",
                            "{\"root\":{\"list\":\"and\",\"items\":[{\"field\":1}]}}"})
        EXPECT_FALSE(filterCriteriaFromText(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(PreviewViewText, ReadsBackWhatItWroteAndNothingElse)
{
    PreviewViewText view;
    view.layout = QStringLiteral("[Görünüm 3]\r\nFilter={\"a\":1}\r\n[Görünüm 3.ADI]\r\nIndex=0\r\n");
    view.page.marginLeft = 12700;
    view.page.landscape = false;
    view.page.footerCenter = QStringLiteral("Ödenen");
    const QByteArray bytes = view.toBytes();
    const auto back = PreviewViewText::fromBytes(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->page, view.page);
    // Only the start of the layout is compared, so text after it is allowed, but the page section
    // must have been taken out.
    EXPECT_TRUE(back->layout.startsWith(view.layout));
    EXPECT_FALSE(back->layout.contains(QStringLiteral("VelmoraGridPage")));

    EXPECT_FALSE(PreviewViewText::fromBytes(QByteArray("TPF0\x0eTcxGridDBTableView", 20)).has_value());
    // The bytes are cut just before the page section. A layout alone is refused, so a view is
    // never read back with its page settings silently missing.
    EXPECT_FALSE(PreviewViewText::fromBytes(bytes.left(bytes.indexOf("[VelmoraGridPage]"))).has_value());
    // The limit lies between 10 and 11 bytes: a stored view of ten bytes or fewer counts as empty.
    EXPECT_FALSE(isViewFilled(QByteArray(10, 'x')));
    EXPECT_TRUE(isViewFilled(QByteArray(11, 'x')));
}

TEST(XlsxSheetReader, ReadsTheFirstSheetAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    {
        // The block ends the writer's life before the same path is opened for reading.
        XlsxWorkbook book(path);
        XlsxWorksheet& sheet = book.addSheet(QStringLiteral("Bir"));
        sheet.writeText(0, 0, QStringLiteral("Adı"));
        sheet.writeText(0, 2, QStringLiteral("Tutar <&>"));
        sheet.writeNumber(1, 2, 100.5);
        sheet.writeText(3, 0, QStringLiteral("İğüşöç"));
        // A second sheet with its own text in the first cell shows that only the first sheet is
        // read.
        book.addSheet(QStringLiteral("Iki")).writeText(0, 0, QStringLiteral("no"));
        book.save();
    }
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(path);
    // Row 2 was never written but still takes its place, so a row's index stays its position in
    // the sheet. The column count is the highest column used, 2, plus one.
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.columnCount, 3);
    // The skipped cell in column 1 comes back as an empty text, keeping the later cell in its
    // column.
    EXPECT_EQ(sheet.rows[0], (QStringList{QStringLiteral("Adı"), QString(), QStringLiteral("Tutar <&>")}));
    EXPECT_EQ(sheet.rows[1].value(2), QStringLiteral("100.5"));
    EXPECT_TRUE(sheet.rows[2].isEmpty());
    EXPECT_EQ(sheet.rows[3].value(0), QStringLiteral("İğüşöç"));

    // Not a workbook, and a workbook cut short.
    QFile text(dir.filePath(QStringLiteral("b.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text");
    text.close();
    EXPECT_THROW(XlsxSheet::readFirstSheet(text.fileName()), AppError);
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath(QStringLiteral("c.xlsx")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // An xlsx file is a zip archive with its directory's end record at the very end, so losing the
    // last 40 bytes leaves the reader without a way in.
    cut.write(whole.readAll().chopped(40));
    cut.close();
    EXPECT_THROW(XlsxSheet::readFirstSheet(cut.fileName()), AppError);
    // A missing file raises the same exception type as a damaged one, so a caller needs a single
    // catch.
    EXPECT_THROW(XlsxSheet::readFirstSheet(dir.filePath(QStringLiteral("none.xlsx"))), AppError);
}

} // namespace
} // namespace velmora
