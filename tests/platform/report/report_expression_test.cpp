// Expressions in text objects, evaluated by preparing a one-band design over three rows:
// operators, references, built-in names, variables, host functions, aggregates, display
// formats, highlights and the errors that stop a preparation.

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/DisplayFormat.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportRegistry.h"
#include "platform/report/TextObject.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Each test changes the one text object here and calls run(), which prepares the whole design
// again, so a test only sets what it wants to differ. The report, rows and registry stay the same
// between the runs of a test.
class ReportExpressionTest : public ::testing::Test {
protected:
    ReportExpressionTest()
    {
        // The third row is there for the edge cases: its amount of 0.0 is the minimum and hides
        // nothing from COUNT, and its null date prints as an empty text.
        rows.addField(QStringLiteral("ADI"), BandFieldKind::Text);
        rows.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
        rows.addField(QStringLiteral("TARIH"), BandFieldKind::Date);
        rows.addRow({QStringLiteral("Ali"), 1000.0, QDate(2024, 1, 31)});
        rows.addRow({QStringLiteral("Ayşe"), 234.5, QDate(2024, 2, 1)});
        rows.addRow({QStringLiteral("Can"), 0.0, QVariant()});
        page = report.addPage(NodeKind::ReportPage);
        data = report.addBand(*page, BandKind::MasterData);
        data->setHeight(20);
        data->setDataSetName(QStringLiteral("frDB"));
        footer = report.addBand(*page, BandKind::Footer);
        footer->setHeight(20);
        memo = static_cast<TextObject*>(report.addObject(*data, NodeKind::Text, QStringLiteral("Memo1")));
        memo->setRect(QRectF(0, 0, 200, 20));
        // The inner quotes are part of the value: Baslik is evaluated as an expression and prints
        // Çağrılar without them. SQLD is no valid expression and prints as it was set.
        report.setVariable(QStringLiteral("Baslik"), QStringLiteral("'Çağrılar'"));
        report.setVariable(QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM FOLYOISL"));
        registry.registerVariable(QStringLiteral("USER"), [] { return QStringLiteral("ADMIN"); });
        // value(0) gives an invalid QVariant for a call without arguments, which toInt() turns
        // into 0, so the function never reads past the list.
        registry.registerFunction(QStringLiteral("Yaziyla"), [](const QVariantList& args) {
            return QStringLiteral("yazıyla %1").arg(args.value(0).toInt());
        });
    }

    // The texts the object printed, one per row (or once in the footer), joined with "|".
    QString run(const QString& text, BandKind where = BandKind::MasterData)
    {
        memo->setText(text);
        // The move lasts: a later call with the default band does not bring the object back, so a
        // test that has run in the footer stays there.
        if (where == BandKind::Footer)
            report.moveNode(*memo, *footer);
        ReportEngine engine(report, &registry);
        // The engine gets the address of the fixture's rows, which live longer than this local
        // engine.
        engine.setDataSource(QStringLiteral("frDB"), &rows);
        PreparedReport out;
        engine.prepare(out);
        QStringList texts;
        // Cleared only after prepare() has returned, so a preparation that throws leaves the items
        // of the run before. Only the first page is collected, which is enough for three rows of
        // height 20.
        items.clear();
        for (const PreparedItem& item : out.pages.at(0).items) {
            texts.append(item.text);
            items.push_back(item);
        }
        return texts.join(QLatin1Char('|'));
    }

    // Fixes the time that [Date] and [Time] print as 05.03.2024 and 14:30:15. It must stay
    // declared before scopedClock, which is built from it and has to be destroyed first.
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))};
    ScopedClock scopedClock{clock};
    MemoryBandSource rows;
    ReportRegistry registry;
    Report report;
    // These pointers come from the report's own add calls and are never deleted here.
    ReportPage* page = nullptr;
    ReportBand* data = nullptr;
    ReportBand* footer = nullptr;
    TextObject* memo = nullptr;
    // What the last successful run printed, for tests that look at more than the text, such as the
    // font.
    std::vector<PreparedItem> items;
};

TEST_F(ReportExpressionTest, TextsWithExpressions)
{
    // Each expected text has three parts, one per row, even where the row plays no role. Dividing
    // by zero gives 0 with /, div and mod alike. A null date counts as 0 in arithmetic, so the
    // third row gives 1 for date + 1 and -31 for date - 31. 4611686018427387904 is 2^62, and times
    // -4 it leaves the 64-bit range, hence -1,84467440737096E19. A bracket that is never closed,
    // as in "a [ b", is plain text and no error.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"['A'+'B']", "AB|AB|AB"},
        {"[<Line#> mod 2]", "1|0|1"},
        {"[IIF(<Line#> mod 2 = 1, 'tek', 'çift')]", "tek|çift|tek"},
        {"[frDB.\"ADI\"] / [<frDB.\"adi\">]", "Ali / Ali|Ayşe / Ayşe|Can / Can"},
        {"Tutar: [frDB.\"TUTAR\"] TL", "Tutar: 1000 TL|Tutar: 234,5 TL|Tutar: 0 TL"},
        {"[frDB.\"TARIH\"]", "31.01.2024|01.02.2024|"},
        {"[10 div 3] [10 mod 3] [7 / 2] [1 / 0] [5 div 0] [5 mod 0]", "3 1 3,5 0 0 0|3 1 3,5 0 0 0|3 1 3,5 0 0 0"},
        {"[2 + 3 * 4] [(2 + 3) * 4] [-2 + 1] [1.5 * 2]", "14 20 -1 3|14 20 -1 3|14 20 -1 3"},
        // Past the 64-bit range a result is a real number, never a wrapped one.
        {"[9223372036854775807 + 1] [-9223372036854775807 - 2] [4611686018427387904 * -4] [99999999999999999999]",
         "9,22337203685478E18 -9,22337203685478E18 -1,84467440737096E19 1E20|9,22337203685478E18 -9,22337203685478E18 -1,84467440737096E19 1E20|9,22337203685478E18 -9,22337203685478E18 -1,84467440737096E19 1E20"},
        {"[(-9223372036854775807 - 1) div -1] [(-9223372036854775807 - 1) mod -1] [-(-9223372036854775807 - 1)] "
         "[99999999999999999999 div 7] [7 div 99999999999999999999]",
         "9,22337203685478E18 0 9,22337203685478E18 1,42857142857143E19 0|9,22337203685478E18 0 9,22337203685478E18 1,42857142857143E19 0|9,22337203685478E18 0 9,22337203685478E18 1,42857142857143E19 0"},
        {"[1 < 2] [2 <= 1] ['a' <> 'b'] [not (1 = 1)] [1 = 1 and 2 > 1] [1 = 2 or 2 = 2]",
         "Evet Hayır Evet Hayır Evet Evet|Evet Hayır Evet Hayır Evet Evet|Evet Hayır Evet Hayır Evet Evet"},
        {"[<frDB.\"TUTAR\"> > 500]", "Evet|Hayır|Hayır"},
        // A Boolean prints in Turkish and still equals the stored words and numbers.
        {"[(1 = 1) = 'True'] [(1 = 2) = 'Hayır'] [(1 = 1) = 1] [(1 = 1) = 'False']",
         "Evet Evet Evet Hayır|Evet Evet Evet Hayır|Evet Evet Evet Hayır"},
        {"['It''s'] [\"x\"]", "It's x|It's x|It's x"},
        {"[Date] [Time]", "05.03.2024 14:30:15|05.03.2024 14:30:15|05.03.2024 14:30:15"},
        // A date plus or minus days stays a date; two dates give the days between.
        {"[<frDB.\"TARIH\"> + 1] [<frDB.\"TARIH\"> - 31] [1 + <frDB.\"TARIH\">] [<frDB.\"TARIH\"> - <frDB.\"TARIH\">]",
         "01.02.2024 31.12.2023 01.02.2024 0|02.02.2024 01.01.2024 02.02.2024 0|1 -31 1 0"},
        {"[Page#]/[TotalPages#]", "1/1|1/1|1/1"},
        {"[MasterData1.DataSet.RecordCount]", "3|3|3"},
        {"[Baslik] - [SQLD]", "Çağrılar - SELECT * FROM FOLYOISL|Çağrılar - SELECT * FROM FOLYOISL|Çağrılar - SELECT * FROM FOLYOISL"},
        {"[USER] [Yaziyla(<Line>)]", "ADMIN yazıyla 1|ADMIN yazıyla 2|ADMIN yazıyla 3"},
        {"a [ b", "a [ b|a [ b|a [ b"},
        {"[IIF(1 = 1, 'x', 1 / 0)]", "x|x|x"},
    };
    // toStdString() gives UTF-8, so the Turkish letters compare byte by byte with the literals of
    // the table.
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.text)).toStdString(), c.expected) << c.text;
}

TEST_F(ReportExpressionTest, AggregatesOverTheDataBand)
{
    // The format applies to the result of the whole expression, which is why even a count prints
    // as 3,00.
    memo->setFormatKind(TextObject::FormatKind::Numeric);
    memo->setFormatString(QStringLiteral("%2.2n"));
    // The footer prints once, so the result has no "|". The sum is 1000 + 234.5 + 0 = 1234.5.
    EXPECT_EQ(run(QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), BandKind::Footer), QStringLiteral("1.234,50"));
    // The row with 0.0 counts like the others: it is the minimum, and the average is 1234.5 / 3 =
    // 411.5. The last case doubles each row before summing, 2469 / 3 = 823.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[COUNT(MasterData1)]", "3,00"},
        {"[MIN(<frDB.\"TUTAR\">,MasterData1)]", "0,00"},
        {"[MAX(<frDB.\"TUTAR\">,MasterData1)]", "1.000,00"},
        {"[AVG(<frDB.\"TUTAR\">,MasterData1)]", "411,50"},
        {"[SUM(<frDB.\"TUTAR\"> * 2, MasterData1) / COUNT(MasterData1)]", "823,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.text), BandKind::Footer).toStdString(), c.expected) << c.text;
}

TEST_F(ReportExpressionTest, HighlightOnOddLines)
{
    // The condition is written without brackets and need not be a Boolean: rows 1 and 3 give 1,
    // which holds, and row 2 gives 0, which does not.
    memo->setHighlightCondition(QStringLiteral("<Line#> mod 2"));
    ReportFont red;
    red.color = Qt::red;
    memo->setHighlightFont(red);
    // The returned text is not needed; the call is made for the items it leaves behind.
    run(QStringLiteral("[Line#]"));
    // An ASSERT, since the lines below index the items and must not run with fewer than three.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].font().color, QColor(Qt::red));
    EXPECT_EQ(items[1].font().color, QColor(Qt::black));
    EXPECT_EQ(items[2].font().color, QColor(Qt::red)); // row 3: "<Line#> mod 2" holds
}

TEST_F(ReportExpressionTest, BadExpressionsStopThePreparationNamingObjectAndExpression)
{
    // The reasons are fragments of the message, so its other words may change without breaking the
    // test. The cases cover names that are not found (field, data set, variable, function, band)
    // and texts that do not parse.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[frDB.\"YOK\"]", "Bilinmeyen alan"},
        {"[frDB9.\"ADI\"]", "Bilinmeyen veri kümesi"},
        {"[Yok + 'a']", "Bilinmeyen değişken: Yok"},
        {"[Foo(1)]", "Bilinmeyen fonksiyon: Foo"},
        {"[1 +]", "İfade çözümlenemedi"},
        {"[(1]", "İfade çözümlenemedi"},
        {"['açık]", "İfade çözümlenemedi"},
        {"[SUM(<frDB.\"TUTAR\">,YokBand)]", "bilinmeyen veri bandı"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        try {
            run(text);
            // Reached only when run() did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.text << ": no error";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Memo1"))) << e.what();
            // Drops the outer brackets and looks for the first five characters of the expression:
            // "[Yok + 'a']" must appear at least as "Yok +". A shorter one such as "[(1]" is
            // looked for whole, as "(1".
            EXPECT_TRUE(e.message().contains(text.mid(1, text.size() - 2).left(5))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
}

TEST_F(ReportExpressionTest, ExpressionsNestedPastAnyDesignAreRefusedInsteadOfEndingTheProcess)
{
    // Each of these had run the parser, or the walks over its tree, out of stack.
    const QString deep[] = {
        QString(100000, QLatin1Char('(')) + QLatin1Char('1') + QString(100000, QLatin1Char(')')),
        QString(100000, QLatin1Char('-')) + QLatin1Char('1'),
        QStringLiteral("not ").repeated(100000) + QLatin1Char('1'),
        QLatin1Char('1') + QStringLiteral("+1").repeated(200000),
        QStringLiteral("Abs(").repeated(100000) + QLatin1Char('1') + QString(100000, QLatin1Char(')')),
    };
    for (const QString& text : deep) {
        try {
            // Parsed directly, without a report, so the message names no object here; the run() at
            // the end of the test covers that part.
            ReportExpression::parse(text);
            ADD_FAILURE() << text.left(10).toStdString() << ": parsed";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("500 düzeyden derin"))) << e.what();
            // The inputs are over 100,000 characters long, so a message quoting one in full would
            // fail this bound.
            EXPECT_LT(e.message().size(), 300) << "the expression is cut in the message";
        }
    }
    // Deep, but within what a design may hold: evaluated as written.
    const QString nested = QString(400, QLatin1Char('(')) + QStringLiteral("2*3") + QString(400, QLatin1Char(')'));
    // Both stay below the limit of 500 levels. A chain of additions counts as nesting too: 450
    // pass here, while the 200,000 above are refused.
    EXPECT_NO_THROW(ReportExpression::parse(nested));
    EXPECT_NO_THROW(ReportExpression::parse(QLatin1Char('1') + QStringLiteral("+1").repeated(450)));
    try {
        // The same input inside a text object: the error must arrive as an AppError that begins
        // with the object's name.
        run(QLatin1Char('[') + deep[0] + QLatin1Char(']'));
        ADD_FAILURE() << "a memo with it prepared";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Memo1"))) << e.what();
    }
}

// An object whose text is one value keeps each value's text for the rows after it: a value met
// again prints as its format gives it, also beside values equal to it but for their sign, or
// apart only past a double's 53 bits.
TEST(ReportTextByValueTest, EachValuePrintsAsItsFormatGivesIt)
{
    // Pairs that are easily taken for one another: 0.0 equals -0.0 in a comparison, and
    // 9007199254740993 is 2^53 + 1, which becomes 2^53 when converted to double. Kept texts looked
    // up by such a comparison would print one value as the other.
    const QVariantList values = {0.0, -0.0, qint64(9007199254740992), qint64(9007199254740993), 7, 7.25, -2.5};
    MemoryBandSource rows;
    rows.addField(QStringLiteral("V"), BandFieldKind::Other);
    // The second pass gives the same seven values again, so rows 8 to 14 are the ones that can
    // reuse a kept text.
    for (int twice = 0; twice < 2; ++twice) {
        for (const QVariant& v : values)
            rows.addRow({v});
    }
    const struct {
        TextObject::FormatKind kind;
        const char* format;
    } formats[] = {{TextObject::FormatKind::Text, ""}, {TextObject::FormatKind::Numeric, "%2.1f"}};
    for (const auto& f : formats) {
        Report report;
        ReportPage* page = report.addPage(NodeKind::ReportPage);
        ReportBand* data = report.addBand(*page, BandKind::MasterData);
        data->setHeight(20);
        data->setDataSetName(QStringLiteral("frDB"));
        auto* memo = static_cast<TextObject*>(report.addObject(*data, NodeKind::Text, QStringLiteral("Memo1")));
        memo->setRect(QRectF(0, 0, 200, 20));
        memo->setText(QStringLiteral("[IIF(1 = 1, <frDB.\"V\">, 0)]")); // the value itself, not the field's text
        memo->setFormatKind(f.kind);
        memo->setFormatString(QString::fromLatin1(f.format));
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &rows);
        PreparedReport out;
        PrepareOptions options;
        // Tall enough for all 14 rows on one page, as only the first page is read below.
        options.pageHeight = 100000;
        ASSERT_TRUE(engine.prepare(out, options));
        QStringList printed;
        for (const PreparedItem& item : out.pages.at(0).items)
            printed << item.text;
        DisplayFormat format;
        // The cast relies on both enums giving Text and Numeric the same numbers; a kind inserted
        // in only one of them would make this compare different formats.
        format.kind = static_cast<DisplayFormat::Kind>(f.kind);
        format.format = QString::fromLatin1(f.format);
        QStringList expected;
        // The expectation comes from DisplayFormat itself, in the order of the rows. It shows that
        // printing agrees with the format, while FormatsOfValues checks the format's own results.
        for (int twice = 0; twice < 2; ++twice) {
            for (const QVariant& v : values)
                expected << format.apply(v);
        }
        EXPECT_EQ(printed, expected) << f.format;
    }
}

TEST(DisplayFormatTest, FormatsOfValues)
{
    using Kind = DisplayFormat::Kind;
    // Month, hour and minute all differ, so "HH:MM" giving 09:07 shows that MM after the hour
    // means minutes, not month 03.
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
    // With n thousands are grouped, with f they are not: 1234.5 gives 1.234,50 and 1234,50. A half
    // rounds up, 1234.5 to 1.235. Sections split by ";" serve positive, negative and zero values,
    // so -3.2 prints as (3,20). Text that reads as a number is formatted, and other text comes
    // back unchanged.
    const struct {
        Kind kind;
        const char* format;
        QVariant value;
        const char* expected;
        // The default lets most rows leave this out; it has to stay the last member for that.
        bool hideZeros = false;
    } cases[] = {
        {Kind::Numeric, "%2.2n", 1234.5, "1.234,50"},
        {Kind::Numeric, "%2.0n", 1234.5, "1.235"},
        {Kind::Numeric, "%2.2f", 1234.5, "1234,50"},
        {Kind::Numeric, "%2.0f", 1234.4, "1234"},
        {Kind::Numeric, "%2.2n TL", -5, "-5,00 TL"},
        {Kind::Numeric, "#,##0.00", 1234.5, "1.234,50"},
        {Kind::Numeric, "#,##0.00", 0.5, "0,50"},
        {Kind::Numeric, "###,###", 1234567, "1.234.567"},
        {Kind::Numeric, "###,###", 0, ""},
        {Kind::Numeric, "###,###.##", 12.5, "12,5"},
        {Kind::Numeric, "0.00;(0.00);sıfır", -3.2, "(3,20)"},
        {Kind::Numeric, "0.00;(0.00);sıfır", 0, "sıfır"},
        {Kind::Numeric, "%2.2n", QStringLiteral("12,5"), "12,50"},
        {Kind::Numeric, "%2.2n", QStringLiteral("yok"), "yok"},
        {Kind::Numeric, "%2.2n", 0, "", true},
        {Kind::Numeric, "%2.2000000000n", 2.5, "2,5"}, // no gigabytes of zeros
        {Kind::Numeric, "%2.99999999999f", 2.5, "2,5"},
        {Kind::Text, "", 0, "", true},
        {Kind::DateTime, "HH:MM", at, "09:07"},
        {Kind::DateTime, "dd.mm.yyyy", at, "05.03.2024"},
        {Kind::DateTime, "dd.mm.yyyy", QDate(2024, 12, 31), "31.12.2024"},
        {Kind::Boolean, "Hayır,Evet", true, "Evet"},
        {Kind::Text, "", QVariant(), ""},
    };
    for (const auto& c : cases) {
        DisplayFormat f;
        f.kind = c.kind;
        f.format = QString::fromUtf8(c.format);
        f.hideZeros = c.hideZeros;
        EXPECT_EQ(f.apply(c.value).toStdString(), c.expected) << c.format << " " << c.value.toString().toStdString();
    }
    // The decimal separator comes first, then the thousands separator, so the same format that
    // gave 1.234,50 now gives 1,234.50.
    DisplayFormat dotted{Kind::Numeric, QStringLiteral("%2.2n"), QLatin1Char('.'), QLatin1Char(',')};
    EXPECT_EQ(dotted.apply(1234.5), QStringLiteral("1,234.50"));
}

} // namespace
} // namespace velmora::test
