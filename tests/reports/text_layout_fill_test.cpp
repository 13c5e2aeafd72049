// Heading placeholders, printer codes and detail-line rules, checked on single lines.

#include "support/ReportTestSupport.h"

#include "platform/Errors.h"
#include "reports/text/DetailSection.h"
#include "reports/text/HeadingFiller.h"
#include "reports/text/LayoutFillState.h"
#include "reports/text/LayoutStatement.h"
#include "reports/text/PlaceholderText.h"
#include "reports/text/PrinterCodes.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Kind = ReportFieldKind;
using PlaceholderText::Alignment;

// Gives the tests two shortcuts that run one line through the filler with a fresh fill state, so
// marks and totals of one call cannot leak into the next.
class TextLayoutFill : public ReportTest {
protected:
    QString heading(const QString& line, ReportRowSource* master = nullptr)
    {
        LayoutFillState state{context, services, QStringLiteral("X.LST")};
        return HeadingFiller(state).fill(line, master);
    }

    // The section's output lines for one detail line over the rows, without the count lines.
    QStringList section(const QString& detailLine, ReportRowSource* rows, const QString& layoutName = QStringLiteral("X.LST"))
    {
        services.pcConfig.insert(QStringLiteral("Rapor Ciktisi|Listelenen Kismi Yazsin"), QStringLiteral("0"));
        LayoutFillState state{context, services, layoutName};
        QStringList lines{QStringLiteral("h1"), QStringLiteral("h2"), detailLine};
        const qsizetype blank = DetailSection(state).run(lines, 2, rows);
        EXPECT_EQ(lines.at(blank), QStringLiteral(" "));
        return lines.mid(2, blank - 2);
    }
};

TEST_F(TextLayoutFill, FitCutsAlignsAndBlanksBrackets)
{
    // The result is exactly as wide as asked. When centring leaves an odd number of blanks the
    // extra one goes to the left: "ABC" in 8 columns has 5 to spare, 3 before and 2 after.
    // Brackets turn into blanks so that a value cannot look like a placeholder.
    struct Case {
        const char* value;
        int width;
        Alignment alignment;
        const char* expected;
    } cases[] = {
        {"ABCDEFGHIJKLMN", 10, Alignment::Left, "ABCDEFGHIJ"},
        {"ABC", 8, Alignment::Centre, "   ABC  "},
        {"AB", 8, Alignment::Centre, "   AB   "},
        {"ABC", 6, Alignment::Right, "   ABC"},
        {"a[1]", 6, Alignment::Left, "a 1   "},
        {"", 3, Alignment::Right, "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceholderText::fit(QString::fromUtf8(c.value), c.width, c.alignment), QString::fromUtf8(c.expected))
            << c.value;
}

TEST_F(TextLayoutFill, PrinterCodesBecomeCharactersInFrontOfBlankColumns)
{
    // Digits are read in groups of three, and a shorter last group counts as well: "<02701>" gives
    // 27 and 1. The characters come first, then as many blanks as the code had columns, brackets
    // included, so "<027015>" leaves 8 blanks and the text after it keeps its printed place. A
    // group that is no number is dropped with one message, while the good 027 before it still
    // counts.
    struct Case {
        QString line;
        QString expected;
        int messages;
    } cases[] = {
        {QStringLiteral("A<027015>B"), QStringLiteral("A\x1b\x0f        B"), 0},
        {QStringLiteral("<02701>"), QStringLiteral("\x1b\x01       "), 0},
        {QStringLiteral("<027 015>x"), QStringLiteral("\x1b\x0f         x"), 0},
        {QStringLiteral("<027AB5>"), QStringLiteral("\x1b        "), 1},
        {QStringLiteral("<027><018>"), QStringLiteral("\x1b     \x12     "), 0},
        {QStringLiteral("a > b < c"), QStringLiteral("a > b < c"), 0}, // no code: stray signs stay
    };
    for (const Case& c : cases) {
        services.messages.clear();
        EXPECT_EQ(PrinterCodes::decode(c.line, services), c.expected) << c.line.toStdString();
        EXPECT_EQ(services.messages.size(), c.messages) << c.line.toStdString();
    }
    // The loop clears the messages for each case and its last case reports none, so the faulty
    // code is decoded once more to read the wording.
    PrinterCodes::decode(QStringLiteral("<027AB5>"), services);
    EXPECT_EQ(services.messages.value(0), QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
}

TEST_F(TextLayoutFill, HeadingKeywordsAndFieldRules)
{
    MemoryRowSource master({{"ADI", Kind::Text}, {"GIRIS_SAATI", Kind::DateTime}, {"SAYI", Kind::Integer},
                            {"UCRET", Kind::Float, true}, {"BOS", Kind::Float}});
    master.addRow({"Ali", QDateTime(QDate(2024, 1, 2), QTime(9, 7, 30)), 1234, 12.5, QVariant()});
    // A placeholder is replaced by a text of its own width, brackets included: "[BUGUN   ]" has 10
    // columns, just enough for 28.02.2024. That is why an unknown name such as BUGUN+X prints
    // UNDEFINED padded to 11.
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"[FILITRE]", "         "},
        {"[BUGUN   ][GTARIH  ]", "28.02.202405.03.2024"},
        {"[ GIRIS_SAATI]", "09:07         "},
        {"[>SAYI  ]", "     1234"},        // integers are not formatted in headings
        {"[ UCRET  ]", "12,50     "},       // a currency field gets two decimals
        {"[~1UCRET ]", "      12,5"},
        {"[>BOS   ]", "         "},         // NULL prints blanks...
        {"[>BOS*M ]", "        0"},         // ...unless scaled: then it counts as 0
        {"[unvan1][Velmora]", "        OTEL     "},
        {"[BUGUN+X  ]", "UNDEFINED  "},
        {"x ] y [ADI]", "x ] y Ali  "},     // a "]" before any "[" is plain text
    };
    for (const Case& c : cases)
        EXPECT_EQ(heading(QString::fromUtf8(c.line), &master), QString::fromUtf8(c.expected)) << c.line;
}

TEST_F(TextLayoutFill, HeadingWithoutMasterPrintsUndefinedAndBadIndexStops)
{
    EXPECT_EQ(heading(QStringLiteral("[ADI        ]")), QStringLiteral("UNDEFINED    "));
    // The word is cut like a text value: eight columns leave room for eight of its nine letters.
    EXPECT_EQ(heading(QStringLiteral("[ADI   ]")), QStringLiteral("UNDEFINE"));
    MemoryRowSource master({{"ADI", Kind::Text}});
    master.addRow({"Ali"});
    // A column number past the last field prints UNDEFINED, but a dot followed by something other
    // than a number is an error in the layout and stops the report.
    EXPECT_EQ(heading(QStringLiteral("[.5     ]"), &master), QStringLiteral("UNDEFINED"));
    EXPECT_THROW(heading(QStringLiteral("[.X     ]"), &master), AppError);
}

TEST_F(TextLayoutFill, StatementGetsProgramDateAndConditionsInItsOwnWhere)
{
    services.extraCondition = QStringLiteral("ODA = 5");
    const QString layout = QStringLiteral("FOLYO.RPR");
    // The old condition goes into brackets because AND binds tighter than OR. Without them "ODA =
    // 5 AND T = ... OR U > ..." would also return rows of other rooms whose U is large enough.
    EXPECT_EQ(LayoutStatement::prepare(QStringLiteral("SELECT * FROM A WHERE T = BUGUN OR U > BUGUN"), services, layout),
              QStringLiteral("SELECT * FROM A WHERE (ODA = 5) AND (T = '20240228' OR U > '20240228')"))
        << "one T-SQL literal, which the local file's translator reads as well";
    // The condition belongs to the outer SELECT, so the WHERE inside the sub-select is passed
    // over, as is one inside quotes. A statement without WHERE gets one at its end. BUGUN is
    // replaced as a whole word outside quotes, which leaves the 'BUGUN WHERE' text and the name
    // BUGUNKU alone.
    const struct {
        const char* statement;
        const char* prepared;
    } cases[] = {
        {"SELECT * FROM (SELECT X FROM B WHERE(X>1)) T WHERE X<9",
         "SELECT * FROM (SELECT X FROM B WHERE(X>1)) T WHERE (ODA = 5) AND (X<9)"},
        {"SELECT 1 where x = 1", "SELECT 1 where (ODA = 5) AND (x = 1)"},
        {"SELECT * FROM A", "SELECT * FROM A WHERE ODA = 5"},
        {"SELECT 'BUGUN WHERE' AS BUGUNKU FROM A WHERE T = BUGUN",
         "SELECT 'BUGUN WHERE' AS BUGUNKU FROM A WHERE (ODA = 5) AND (T = '20240228')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutStatement::prepare(QString::fromUtf8(c.statement), services, layout), QString::fromUtf8(c.prepared))
            << c.statement;
    // One WHERE cannot restrict both halves of a UNION or a second statement, so with a condition
    // to add these are refused rather than run unrestricted.
    for (const char* refused : {"SELECT * FROM A UNION SELECT * FROM B", "SELECT * FROM A; DELETE FROM A"}) {
        try {
            LayoutStatement::prepare(QString::fromUtf8(refused), services, layout);
            ADD_FAILURE() << refused;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"FOLYO.RPR\" raporunun sorgusu"))) << e.what();
        }
    }
    // With no condition there is nothing to place, and the same UNION passes unchanged.
    services.extraCondition.clear();
    EXPECT_EQ(LayoutStatement::prepare(QStringLiteral("SELECT * FROM A UNION SELECT * FROM B"), services, layout),
              QStringLiteral("SELECT * FROM A UNION SELECT * FROM B"));
    // The run of signs may have other characters around it, but a shorter run is no marker.
    EXPECT_TRUE(LayoutStatement::isMarker(QStringLiteral("--->>>>>>>>>>>>>>>---")));
    EXPECT_FALSE(LayoutStatement::isMarker(QStringLiteral(">>>>>>>>>>>>>>")));
}

TEST_F(TextLayoutFill, IndexPlaceholderAndRowNumberAndRightAlignedDecimals)
{
    MemoryRowSource rows({{"A", Kind::Text}, {"B", Kind::Text}, {"C", Kind::Text}, {"D", Kind::Float}});
    rows.addRow({"a", "b", "üçüncü", 2.345});
    // The braces print as one blank each. "#" is the record number, ".2" the third field as fields
    // count from 0, ">" aligns right, ":" centres, and "|2" gives two decimals aligned right. So
    // "[|2D  ]", 7 columns wide, turns 2.345 into "   2,35".
    const QStringList out = section(QStringLiteral("{[>#][>.2   ][|2D  ][:.0]}"), &rows);
    EXPECT_EQ(out.value(0), QStringLiteral("    1  üçüncü   2,35  a   "));
}

TEST_F(TextLayoutFill, ComputedColumnsPastTheEndCountAsZeroAndManyPlaceholdersFit)
{
    MemoryRowSource rows({{"A", Kind::Float}});
    rows.addRow({7.0});
    // A column number past the end of the line and column 0 read as 0.
    QStringList out = section(QStringLiteral("{[+A ] [+&01+99] [+&00*01] [+&&01-88]}"), &rows);
    EXPECT_EQ(out.value(0), QStringLiteral(" ") + "    7" + " " + "     7,00" + " " + "     0,00" + " " + "      7,00" + " ");

    // Many placeholders (250): every one filled and totalled.
    QString line = QStringLiteral("{");
    for (int i = 0; i < 250; ++i)
        line += QStringLiteral("[+A]");
    line += QLatin1Char('}');
    out = section(line, &rows);
    // One record, a line between, then the totals: index 2. With a single record the total of each
    // column equals its value, 7.
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out.at(0), QLatin1Char(' ') + QStringLiteral("   7").repeated(250) + QLatin1Char(' '));
    EXPECT_EQ(out.at(2), QLatin1Char(' ') + QStringLiteral("   7").repeated(250) + QLatin1Char(' '));
}

TEST_F(TextLayoutFill, FailingFieldIsAskedOnceAndRefusalStops)
{
    MemoryRowSource rows({{"A", Kind::Text}});
    rows.addRow({"1"});
    rows.addRow({"2"});
    // The first run is answered with yes, so it goes on and prints the failing fields as blanks.
    // The second record causes no new questions.
    QStringList out = section(QStringLiteral("{[A][YOK][.9][3XX]}"), &rows);
    // Asked for each failing field of the first record, never for names beginning with 3.
    EXPECT_EQ(services.confirmations,
              QStringList({QStringLiteral("YOK isimli alan hatali ; Devam Edilsin mi ?"),
                           QStringLiteral(".9 isimli alan hatali ; Devam Edilsin mi ?")}));
    // Blanks keep the columns: after " 2" come 2 to fill [A], then 5, 4 and 5 for the failing
    // placeholders and 1 for the closing brace, 17 in all.
    EXPECT_EQ(out.value(1), QStringLiteral(" 2") + QString(17, QLatin1Char(' ')));

    services.confirmations.clear();
    services.confirmAnswer = false;
    // Moves the rows away from the start, so that finding them on the first record afterwards is
    // due to the run and not to chance.
    rows.next();
    // A refusal raises at once, with one question asked and no further record printed.
    EXPECT_THROW(section(QStringLiteral("{[A][YOK]}"), &rows), AppError);
    EXPECT_EQ(services.confirmations.size(), 1);
    EXPECT_FALSE(rows.eof()); // the rows are back at their first record
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("1"));
}

TEST_F(TextLayoutFill, BoldRecordsFromTheFontField)
{
    // Without this setting the FONT field would not be looked at as a bold mark.
    services.pcConfig.insert(QStringLiteral("Printer|FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    MemoryRowSource rows({{"A", Kind::Text}, {"FONT", Kind::Integer}});
    rows.addRow({"x", 1});
    rows.addRow({"y", 0});
    const QStringList out = section(QStringLiteral("{[A]}"), &rows);
    // ESC G and ESC H enclose the whole line, its leading blank included, and add no printed
    // columns; a record whose FONT is 0 gets neither.
    EXPECT_EQ(out.value(0), QStringLiteral("\x1bG x   \x1bH"));
    EXPECT_EQ(out.value(1), QStringLiteral(" y   "));
}

TEST_F(TextLayoutFill, TotalsTakeTwoDecimalsWhileTheCurrencyMarkIsOn)
{
    MemoryRowSource rows({{"ADET", Kind::Integer}, {"UCRET", Kind::Float, true}});
    rows.addRow({3, 10.0});
    rows.addRow({4, 2.5});
    // The mark follows the last numeric field read: on after UCRET, so ADET's total has decimals.
    QStringList out = section(QStringLiteral("{[+ADET  ] [~ADET ] [+UCRET  ]}"), &rows);
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.at(0), QStringLiteral("         3        3      10,00 "));
    // The sums are 3 + 4 and 10 + 2,5. The records print ADET as a plain 3, yet its totals read
    // 7,00 because the mark left by UCRET still applies when the total line is made.
    EXPECT_EQ(out.at(3), QStringLiteral("      7,00     7,00      12,50 "));
    // Off again after ADET: UCRET's total is printed without decimals, "~" alone still gives 2.
    out = section(QStringLiteral("{[+UCRET  ] [~ADET ]}"), &rows);
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.at(3), QStringLiteral("         13     7,00 "));
}

TEST_F(TextLayoutFill, ANumberWiderThanItsPlaceholderIsPrintedAsAsterisks)
{
    // Cut short, "123.456.789,00" in eight columns would read "123.456." - another amount.
    MemoryRowSource master({{"UCRET", Kind::Float, true}, {"ADI", Kind::Text}});
    master.addRow({123456789.0, "Uzun bir ad soyad"});
    // The amount needs 14 columns and has 9, so it becomes nine asterisks, while the name beside
    // it is simply cut to its 8 columns: a shortened name is still readable as one.
    EXPECT_EQ(heading(QStringLiteral("[>UCRET ][ADI   ]"), &master), QStringLiteral("*********Uzun bir"));

    MemoryRowSource rows({{"UCRET", Kind::Float, true}});
    rows.addRow({12.5});
    rows.addRow({999999.0});
    const QStringList out = section(QStringLiteral("{[+UCRET ]}"), &rows);
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.at(0), QStringLiteral("     12,50 "));
    EXPECT_EQ(out.at(1), QStringLiteral(" ********* ")) << "999.999,00 in nine columns";
    // A total follows the same rule as a record, even though the first amount, 12,50, fitted.
    EXPECT_EQ(out.at(3), QStringLiteral(" ********* ")) << "the total 1.000.011,50";
}

TEST_F(TextLayoutFill, AValueBreaksNoLineOnlyTheLayoutsMarkDoes)
{
    // A note typed on two lines, a name with "é" (the layout's own break mark), a form feed
    // and ESC (printer controls): each value stays on its line and in its columns.
    MemoryRowSource rows({{"ADI", Kind::Text}, {"NOT", Kind::Text}});
    rows.addRow({QStringLiteral("André"), QStringLiteral("oda\r\nservisi")});
    // The literal is split after \x0c since "b" is a hex digit and would be read as part of the
    // escape.
    rows.addRow({QStringLiteral("Hélène"), QStringLiteral("a\x0c" "b\x1b@c\td")});
    QStringList out = section(QStringLiteral("{[ADI    ] [NOT         ]}"), &rows);
    ASSERT_GE(out.size(), 2);
    // CR and LF become one blank each, so "oda" and "servisi" stand two blanks apart and the value
    // keeps its length of 12 within 14 columns.
    EXPECT_EQ(out.at(0), QStringLiteral(" André     oda  servisi   "));
    EXPECT_EQ(out.at(1), QStringLiteral(" Hélène    a b @c d       "));

    out = section(QStringLiteral("{[ADI    ]é  [NOT         ]}"), &rows);
    ASSERT_GE(out.size(), 4);
    // The mark itself is not printed. Text before it, the opening blank and 9 columns of ADI, ends
    // one line; the two blanks, NOT and the closing blank form the next, so two records give four
    // lines before the totals.
    EXPECT_EQ(out.mid(0, 4), QStringList({QStringLiteral(" André    "), QStringLiteral("  oda  servisi   "),
                                          QStringLiteral(" Hélène   "), QStringLiteral("  a b @c d       ")}));
}

TEST_F(TextLayoutFill, PageHeadingsAreTheTwoLinesAboveTheDetailLine)
{
    MemoryRowSource rows({{"A", Kind::Text}});
    section(QStringLiteral("{[A]}"), &rows);
    EXPECT_EQ(context.PageHeading1, QStringLiteral("h1"));
    EXPECT_EQ(context.PageHeading2, QStringLiteral("h2"));

    LayoutFillState state{context, services, QStringLiteral("X.LST")};
    QStringList lines{QStringLiteral("{[A]}")};
    // With the detail line at index 0 there is nothing above it. The headings must then be
    // emptied, or the h1 and h2 of the run before would be printed over this report.
    DetailSection(state).run(lines, 0, &rows);
    EXPECT_TRUE(context.PageHeading1.isEmpty());
    EXPECT_TRUE(context.PageHeading2.isEmpty());
}

} // namespace
} // namespace velmora::test
