// The chart of a classic report result on a real local database file: pie or bars by the X
// field's kind, the summary view, printing to a PDF file.

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "reports/classic/ChartData.h"
#include "reports/classic/ui/TFGrafik.h"
#include "support/FsdmTestEnvironment.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <gtest/gtest.h>

#include <cmath>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

class ClassicChartTest : public ::testing::Test {
protected:
    ClassicChartTest()
    {
        env.run({QStringLiteral("CREATE TABLE T (ODA NVARCHAR(10), TUTAR FLOAT, TARIH DATETIME, ADET INT)"),
                 QStringLiteral("INSERT INTO T VALUES ('1', 5, '2024-03-01 00:00:00', 1)"),
                 QStringLiteral("INSERT INTO T VALUES ('1', 7, '2024-03-02 00:00:00', 2)"),
                 QStringLiteral("INSERT INTO T VALUES ('2', 1, '2024-03-03 00:00:00', 3)")});
        q.setDB(&env.db());
    }

    void openResult(const QString& sql)
    {
        q.close();
        q.setCommandText(sql);
        q.open();
    }

    FsdmTestEnvironment env;
    TDDSet q;
};

TEST_F(ClassicChartTest, SummaryStatementSumsPerXValue)
{
    EXPECT_EQ(ChartData::summarySql(QStringLiteral("SELECT ODA,TUTAR FROM T ORDER BY ODA"), QStringLiteral("ODA"),
                                    QStringLiteral("TUTAR")),
              QStringLiteral("SELECT ODA,SUM(TUTAR) AS TUTAR FROM (SELECT ODA,TUTAR FROM T ) AS TBL1 GROUP BY ODA"));
    EXPECT_THROW(ChartData::summarySql(QStringLiteral("SELECT 1"), QStringLiteral("ODA) --"), QStringLiteral("T")),
                 AppError);
}

TEST_F(ClassicChartTest, TextXGivesAPieAndTheSummaryOneSlicePerValue)
{
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T ORDER BY ODA"));
    TFGrafik form(q);
    form.show();
    EXPECT_EQ(form.cbXFields->currentText(), QStringLiteral("ODA"));
    EXPECT_EQ(form.cbYFields->currentText(), QStringLiteral("TUTAR"));
    EXPECT_EQ(form.seriesKind(), QStringLiteral("pie"));
    EXPECT_EQ(form.values(), QList<double>({5, 7, 1}));
    EXPECT_TRUE(form.legendVisible());

    EXPECT_EQ(form.legendTexts(), QStringList({QStringLiteral("1 5"), QStringLiteral("1 7"), QStringLiteral("2 1")}));

    form.tcDetayOzet->setCurrentIndex(1);
    EXPECT_EQ(form.values(), QList<double>({12, 1}));
    EXPECT_EQ(form.labels(), QStringList({QStringLiteral("1 92,3%"), QStringLiteral("2 7,7%")}));
    EXPECT_EQ(form.legendTexts(), QStringList({QStringLiteral("1 12"), QStringLiteral("2 1")}));
    form.tcDetayOzet->setCurrentIndex(0);
    EXPECT_EQ(form.values(), QList<double>({5, 7, 1}));
}

// The summary chosen before the form is first shown names the first fields, and the form then
// opens on it without ever drawing the detail.
TEST_F(ClassicChartTest, SummaryChosenBeforeTheFormIsShown)
{
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T ORDER BY ODA"));
    TFGrafik form(q);
    form.setView(1);
    EXPECT_EQ(form.qOzet.commandText(),
              QStringLiteral("SELECT ODA,SUM(TUTAR) AS TUTAR FROM (SELECT ODA,TUTAR FROM T ) AS TBL1 GROUP BY ODA"));
    form.show();
    EXPECT_EQ(form.values(), QList<double>({12, 1}));
}

// More rows than the legend's column can show: every slice keeps its legend entry with its
// value, and the views switch back and forth over them.
TEST_F(ClassicChartTest, DetailOfManyRowsKeepsEveryLegendEntryAcrossViews)
{
    constexpr int rows = 450;
    env.db().beginTransaction();
    for (int i = 1; i <= rows; ++i)
        env.db().execute(QStringLiteral("INSERT INTO T (ODA, TUTAR) VALUES (?, ?)"), {QString::number(i % 3 + 3), i});
    env.db().commitTransaction();
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T WHERE ODA >= '3' ORDER BY TUTAR"));
    TFGrafik form(q);
    form.show();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(form.values().size(), rows);
        const QStringList legend = form.legendTexts();
        ASSERT_EQ(legend.size(), rows);
        EXPECT_EQ(legend.first(), QStringLiteral("4 1"));
        EXPECT_EQ(legend.last(), QStringLiteral("3 450"));
        EXPECT_TRUE(form.legendVisible());

        form.tcDetayOzet->setCurrentIndex(1);
        // 3: 3+6+...+450, 4: 1+4+...+448, 5: 2+5+...+449
        EXPECT_EQ(form.values(), QList<double>({33975, 33675, 33825}));
        EXPECT_EQ(form.legendTexts(),
                  QStringList({QStringLiteral("3 33.975"), QStringLiteral("4 33.675"), QStringLiteral("5 33.825")}));
        form.tcDetayOzet->setCurrentIndex(0);
    }
}

// The pie as the screen shows it, read round its centre. Its first row is red and takes the
// right half of the pie, whose radius is read along its middle.
struct PieShot {
    explicit PieShot(TFGrafik& form)
    {
        QChart* chart = form.GChart->chart();
        center = form.GChart->mapFromScene(chart->mapToScene(chart->plotArea().center()));
        shot = form.GChart->viewport()->grab().toImage();
        while (shot.pixelColor(center + QPoint(radius + 1, 0)) == QColor(255, 0, 0))
            ++radius;
    }
    // The colour at a pie angle (degrees clockwise from twelve o'clock) and a share of the radius.
    QColor at(double degrees, double share) const
    {
        const double r = degrees * M_PI / 180;
        return shot.pixelColor(center + QPoint(qRound(share * radius * std::sin(r)), -qRound(share * radius * std::cos(r))));
    }
    QImage shot;
    QPoint center;
    int radius = 0;
};

// Past the rows the chart holds as slices, the rest are drawn as wedges that go on round the
// same circle, each in its colour and share, and keep their values, labels and legend texts.
// Here row 1 takes the right half of the pie, 100 rows of 10 after 99 empty ones the left (the
// chart holds 100 rows as slices).
TEST_F(ClassicChartTest, DetailPastTheHeldSlicesGoesOnRoundTheSameCircle)
{
    env.db().beginTransaction();
    for (int i = 1; i <= 200; ++i)
        env.db().execute(QStringLiteral("INSERT INTO T (ODA, TUTAR, ADET) VALUES (?, ?, ?)"),
                         {QStringLiteral("R%1").arg(i), i == 1 ? 1000 : i > 100 ? 10 : 0, 1000 + i});
    env.db().commitTransaction();
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T WHERE ADET > 1000 ORDER BY ADET"));
    TFGrafik form(q);
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();

    ASSERT_EQ(form.values().size(), 200);
    EXPECT_EQ(form.values().at(150), 10);
    EXPECT_EQ(form.labels().at(150), QStringLiteral("R151 0,5%"));
    EXPECT_EQ(form.labels().at(0), QStringLiteral("R1 50,0%"));
    EXPECT_EQ(form.legendTexts().at(150), QStringLiteral("R151 10"));

    const PieShot pie(form);
    ASSERT_GT(pie.radius, 50);
    EXPECT_EQ(pie.at(45, 0.95), QColor(255, 0, 0));
    // Row 151 is the 51st wedge of 1.8 degrees after 180: the colour of row 151 in turn.
    EXPECT_EQ(pie.at(180 + 1.8 * 50.5, 0.5), QColor(128, 0, 0));
    EXPECT_EQ(pie.at(180 + 1.8 * 50.5, 0.95), QColor(128, 0, 0));
    EXPECT_NE(pie.at(180 + 1.8 * 50.5, 1.05), QColor(128, 0, 0));
    // Row 102 (cyan), right after the held slices.
    EXPECT_EQ(pie.at(180 + 1.8 * 1.5, 0.9), QColor(0, 255, 255));
}

// Rows too thin to show on the pie (5,000 of a fiftieth of a degree each) are covered by their
// white edges; they show white, as one wedge, and the rows after them keep their places and
// colours. Row 1 takes the right half, row 101 (magenta) 72 degrees, the thin rows 90, the last
// row (green) 18.
TEST_F(ClassicChartTest, RowsTooThinToShowLeaveTheRowsAfterInPlace)
{
    constexpr int thin = 5000;
    env.db().beginTransaction();
    for (int i = 1; i <= 101 + thin + 1; ++i) {
        const double amount = i == 1 ? 1000 : i <= 100 ? 0 : i == 101 ? 400 : i <= 101 + thin ? 0.1 : 100;
        env.db().execute(QStringLiteral("INSERT INTO T (ODA, TUTAR, ADET) VALUES (?, ?, ?)"),
                         {QStringLiteral("R%1").arg(i), amount, 100000 + i});
    }
    env.db().commitTransaction();
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T WHERE ADET > 100000 ORDER BY ADET"));
    TFGrafik form(q);
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();

    ASSERT_EQ(form.values().size(), 101 + thin + 1);
    const PieShot pie(form);
    ASSERT_GT(pie.radius, 50);
    const QColor magenta(255, 0, 255);
    const QColor green(0, 128, 0);
    EXPECT_EQ(pie.at(216, 0.5), magenta);
    EXPECT_EQ(pie.at(216, 0.95), magenta);
    for (const double share : {0.3, 0.6, 0.9})
        EXPECT_EQ(pie.at(297, share), QColor(Qt::white)) << share;
    EXPECT_EQ(pie.at(351, 0.5), green);
    EXPECT_EQ(pie.at(351, 0.95), green);
    EXPECT_NE(pie.at(351, 1.05), green);
}

TEST_F(ClassicChartTest, DateTimeXGivesBarsWithDayMonthLabels)
{
    openResult(QStringLiteral("SELECT TARIH,TUTAR FROM T"));
    TFGrafik form(q);
    form.show();
    EXPECT_EQ(form.seriesKind(), QStringLiteral("bars"));
    EXPECT_EQ(form.barColor(), QColor(0, 128, 255));
    EXPECT_FALSE(form.legendVisible());
    EXPECT_EQ(form.values(), QList<double>({5, 7, 1}));
    EXPECT_EQ(form.labels(), QStringList({QStringLiteral("01 Mar"), QStringLiteral("02 Mar"), QStringLiteral("03 Mar")}));
}

// Calls of one day: a bar for each, side by side, under the day's label repeated.
TEST_F(ClassicChartTest, RowsOfOneDayDrawABarEach)
{
    env.run({QStringLiteral("UPDATE T SET TARIH = '2024-03-01 00:00:00'")});
    openResult(QStringLiteral("SELECT TARIH,TUTAR FROM T ORDER BY TUTAR"));
    TFGrafik form(q);
    form.resize(900, 600);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.labels(), QStringList(3, QStringLiteral("01 Mar")));
    // The bars on screen: the most runs of the bar colour along one line of the chart.
    auto* view = form.findChild<QWidget*>(QStringLiteral("GChart"));
    ASSERT_NE(view, nullptr);
    const QImage shot = view->grab().toImage();
    int bars = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int runs = 0;
        bool inBar = false;
        for (int x = 0; x < shot.width(); ++x) {
            const bool bar = shot.pixelColor(x, y) == QColor(0, 128, 255);
            runs += bar && !inBar;
            inBar = bar;
        }
        bars = std::max(bars, runs);
    }
    EXPECT_EQ(bars, 3);
}

TEST_F(ClassicChartTest, NoNumericFieldLeavesTheChartEmpty)
{
    openResult(QStringLiteral("SELECT ODA FROM T"));
    TFGrafik form(q);
    form.show();
    EXPECT_EQ(form.cbYFields->count(), 0);
    EXPECT_TRUE(form.seriesKind().isEmpty());
}

TEST_F(ClassicChartTest, RejectedSummaryKeepsThePreviousData)
{
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T"));
    TFGrafik form(q);
    form.show();
    // A statement the summary cannot wrap: its own ORDER BY-less text is refused by the database.
    q.setCommandText(QStringLiteral("SELECT ODA,TUTAR FROM NOPE"));
    EXPECT_THROW(form.setView(1), AppError);
    EXPECT_EQ(&form.current(), &q);
    EXPECT_EQ(form.values(), QList<double>({5, 7, 1}));
}

TEST_F(ClassicChartTest, PrintsOneLandscapePageHoldingTheLabels)
{
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T"));
    TFGrafik form(q);
    form.resize(900, 600);
    form.show();
    const QString pdf = env.folder().filePath(QStringLiteral("grafik.pdf"));
    form.ChoosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    env.prompter().results.push_back(ModalResult::Ok);
    form.Yazdir();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << details.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(details);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // Qt writes "fi" as a ligature.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(words.contains(QStringLiteral("Grafik"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("38,5%"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("53,8%"))) << words.toStdString();
}

TEST_F(ClassicChartTest, PrintingNeedsAConfirmation)
{
    openResult(QStringLiteral("SELECT ODA,TUTAR FROM T"));
    TFGrafik form(q);
    form.show();
    bool asked = false;
    form.ChoosePrinter = [&](QPrinter&) { return asked = true; };
    env.prompter().results.push_back(ModalResult::No);
    form.Yazdir();
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace velmora::test
