#include "reports/classic/ui/TFGrafik.h"

#include "core/data/TVelmoraDB.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "reports/classic/ChartData.h"
#include "reports/classic/ui/PieTail.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsLayout>
#include <QGraphicsLayoutItem>
#include <QGraphicsScene>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QValueAxis>
#include <QVBoxLayout>

namespace velmora {

namespace {

const QColor kBarColor(0, 128, 255);
// Marks a repeated bar label (zero width, so the label reads the same).
const QChar kLabelRepeat(0x200B);
// The slices' colours, in turn.
const QColor kSliceColors[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
                               QColor(255, 0, 255), QColor(0, 255, 255), QColor(128, 0, 0),   QColor(0, 0, 128),
                               QColor(128, 128, 0), QColor(128, 0, 128), QColor(0, 128, 128), QColor(255, 128, 0)};

// Qt Charts (6.4) spends time that grows with the square of the entries of a legend on the
// right (every entry's size and place asks for the widest marker of all entries, and every
// entry taken off the legend measures the bounds of all that remain), and a slice with its
// label and legend entry holds tens of kilobytes. A pie holds as slices the rows a legend's
// column can show on a screen or a printed page (about 40 at most), with room to spare; the
// rows after are wedges of a PieTail, with their texts kept.
constexpr qsizetype kSliceObjects = 100;

// The legend's group of entries, or null.
QGraphicsItem* entryGroup(QLegend* legend)
{
    for (QGraphicsItem* child : legend->childItems()) {
        if (child->type() == QGraphicsItemGroup::Type)
            return child;
    }
    return nullptr;
}

// Takes the entries out of the legend's group in one pass (last first, each in constant
// time) before their series goes: the chart then removes them from a group that is empty.
void releaseLegendEntries(QChart* chart)
{
    QGraphicsItem* group = entryGroup(chart->legend());
    if (!group)
        return;
    const QList<QGraphicsItem*> entries = group->childItems();
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        entries.at(i)->setParentItem(chart->legend());
}

QString xText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return QLocale(QLocale::Turkish).toString(value.toDate(), QStringLiteral("dd MMM"));
    return value.toString();
}

// A slice's label: its name and share of the total, one decimal.
QString sliceLabel(const QString& name, double value, double total)
{
    const double share = qFuzzyCompare(total, 0.0) ? 0.0 : value / total;
    return QStringLiteral("%1 %2%").arg(name, QLocale(QLocale::Turkish).toString(share * 100, 'f', 1));
}

// A slice's legend text: its name and value.
QString legendText(const QString& name, double value)
{
    return name + QLatin1Char(' ') + QLocale(QLocale::Turkish).toString(value);
}

} // namespace

TFGrafik::TFGrafik(DataSet& result, QWidget* parent) : TFSimple(parent), m_result(result)
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    if (auto* connection = dynamic_cast<TVelmoraDB*>(result.connection()))
        qOzet.setDB(connection);
    qOzet.setName(QStringLiteral("qOzet"));

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Grafik"));
    GChart = new QChartView(chart, Panel3);
    GChart->setObjectName(QStringLiteral("GChart"));
    GChart->setRenderHint(QPainter::Antialiasing);

    auto* yLabel = new QLabel(QStringLiteral("Y Ekseni"), Panel3);
    cbYFields = new QComboBox(Panel3);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    auto* xLabel = new QLabel(QStringLiteral("X Ekseni"), Panel1);
    cbXFields = new QComboBox(Panel1);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    const QString lightYellow = QStringLiteral("QComboBox { background: #FFFFE0; }");
    cbXFields->setStyleSheet(lightYellow);
    cbYFields->setStyleSheet(lightYellow);

    tcDetayOzet = new QTabBar(Panel1);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QStringLiteral("ÖZET"));
    tcDetayOzet->setShape(QTabBar::RoundedSouth);

    BtnPost->setText(QStringLiteral("&Grafiği Hazırla"));
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    BtnYazdir = new QPushButton(QStringLiteral("&Yazdır"), Panel1);
    BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));

    auto* top = new QHBoxLayout;
    top->addWidget(yLabel);
    top->addWidget(cbYFields);
    top->addStretch();
    auto* body = new QVBoxLayout(Panel3);
    body->addLayout(top);
    body->addWidget(GChart, 1);

    if (auto* buttons = qobject_cast<QHBoxLayout*>(Panel1->layout())) {
        buttons->insertWidget(0, xLabel);
        buttons->insertWidget(1, cbXFields);
        buttons->insertWidget(2, tcDetayOzet);
        buttons->insertWidget(buttons->count() - 1, BtnYazdir);
    }

    connect(cbXFields, &QComboBox::currentIndexChanged, this, guard([this](int) {
                if (m_filled)
                    GrafikCiz();
            }));
    connect(cbYFields, &QComboBox::currentIndexChanged, this, guard([this](int) {
                if (m_filled)
                    GrafikCiz();
            }));
    connect(tcDetayOzet, &QTabBar::currentChanged, this, guard([this](int index) {
                if (index == m_view)
                    return;
                try {
                    setView(index);
                } catch (...) {
                    const QSignalBlocker block(tcDetayOzet);
                    tcDetayOzet->setCurrentIndex(m_view);
                    throw;
                }
            }));
    connect(BtnYazdir, &QPushButton::clicked, this, [this] { guarded([this] { Yazdir(); }); });

    ChoosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

TFGrafik::~TFGrafik()
{
    clearTail();
    releaseLegendEntries(GChart->chart());
    GChart->chart()->removeAllSeries();
}

void TFGrafik::clearTail()
{
    delete m_tail;
    m_tail = nullptr;
    m_tailValues.clear();
    m_tailNames.clear();
    m_tailTotal = 0;
}

DataSet& TFGrafik::current() const
{
    return m_view == 1 ? const_cast<TDDSet&>(qOzet) : m_result;
}

void TFGrafik::FormShow()
{
    TFSimple::FormShow();
    fillFieldLists();
    setWindowState(windowState() | Qt::WindowMaximized);
    GrafikCiz();
}

void TFGrafik::BtnPostClick()
{
    GrafikCiz();
}

void TFGrafik::fillFieldLists()
{
    if (m_filled)
        return;
    cbYFields->addItems(ChartData::yFields(m_result));
    cbXFields->addItems(ChartData::xFields(m_result));
    cbYFields->setCurrentIndex(cbYFields->count() > 0 ? 0 : -1);
    cbXFields->setCurrentIndex(cbXFields->count() > 0 ? 0 : -1);
    m_filled = true;
}

void TFGrafik::setView(int view)
{
    fillFieldLists(); // the summary names the chosen fields, also before the form was shown
    if (view == 1) {
        qOzet.close();
        qOzet.setCommandText(
            ChartData::summarySql(m_result.commandText(), cbXFields->currentText(), cbYFields->currentText()));
        qOzet.open();
    }
    m_view = view;
    GrafikCiz();
}

void TFGrafik::GrafikCiz()
{
    fillFieldLists();
    QChart* chart = GChart->chart();
    clearTail();
    releaseLegendEntries(chart);
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);

    DataSet& data = current();
    const DataField* x = data.isActive() ? data.findField(cbXFields->currentText()) : nullptr;
    const DataField* y = data.isActive() ? data.findField(cbYFields->currentText()) : nullptr;
    if (!x || !y)
        return; // nothing to draw: no numeric field, or a field the view lacks
    const int rows = data.recordCount();

    // Values and slices go to their series in one step each: added one by one, every
    // addition recomputes the whole series, so a result of many rows took hours.
    if (ChartData::isDateTimeField(data, x->fieldName())) {
        auto* set = new QBarSet(QStringLiteral("Bar"));
        set->setColor(kBarColor);
        QList<qreal> values;
        QStringList categories;
        values.reserve(rows);
        categories.reserve(rows);
        // The axis keeps one slot per distinct text, and rows of one day share their label:
        // a repeat carries zero-width spaces, so each row keeps a bar of its own.
        QHash<QString, int> repeats;
        for (int r = 0; r < rows; ++r) {
            values << data.rowValue(r, y->index()).toDouble();
            const QString label = xText(data.rowValue(r, x->index()));
            categories << label + QString(repeats[label]++, kLabelRepeat);
        }
        set->append(values);
        auto* series = new QBarSeries;
        series->append(set);
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(categories);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
        chart->legend()->setVisible(false);
    } else {
        auto* series = new QPieSeries;
        series->setName(QStringLiteral("Pie"));
        // One pass over the rows: names, values and their sum, added up as the series adds them.
        QStringList names;
        QList<double> amounts;
        names.reserve(rows);
        amounts.reserve(rows);
        double total = 0;
        for (int r = 0; r < rows; ++r) {
            names << xText(data.rowValue(r, x->index()));
            amounts << data.rowValue(r, y->index()).toDouble();
            total += amounts.back();
        }
        const auto share = [&](double value) { return qFuzzyCompare(total, 0.0) ? 0.0 : value / total; };
        const auto label = [&](qsizetype i) { return sliceLabel(names.at(i), amounts.at(i), total); };
        const qsizetype held = std::min<qsizetype>(rows, kSliceObjects);
        // Slices show their label and share; the legend their label and value. Each slice gets
        // its look before the chart has it: a slice the chart's theme colours or relabels is
        // one signal whose receivers each search every slice's connection, which made a
        // detail of a few thousand rows take minutes.
        const QPen edge(Qt::white);
        const QBrush labelBrush(Qt::black);
        const QFont labelFont = chart->font();
        QList<QPieSlice*> pieces;
        pieces.reserve(held);
        double heldTotal = 0;
        for (qsizetype i = 0; i < held; ++i) {
            auto* slice = new QPieSlice(label(i), amounts.at(i));
            slice->setLabelVisible(true);
            slice->setPen(edge);
            slice->setBrush(kSliceColors[size_t(i) % std::size(kSliceColors)]);
            slice->setLabelBrush(labelBrush);
            slice->setLabelFont(labelFont);
            pieces << slice;
            heldTotal += amounts.at(i);
        }
        if (held < rows) {
            // The held slices take their share of the circle; the tail draws the rest.
            series->setPieEndAngle(360 * share(heldTotal));
            QList<QColor> colors;
            for (size_t c = 0; c < std::size(kSliceColors); ++c)
                colors << kSliceColors[(size_t(held) + c) % std::size(kSliceColors)];
            // Their labels and legend texts are made when asked for: formatting two texts a
            // row took longer than reading the rows.
            m_tailValues = amounts.mid(held);
            m_tailNames = names.mid(held);
            m_tailTotal = total;
            m_tail = new PieTail(chart, series, m_tailValues, total, colors, edge);
        }
        series->append(pieces);
        chart->addSeries(series);
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        for (qsizetype i = 0; i < markers.size() && i < held; ++i)
            markers.at(i)->setLabel(legendText(names.at(i), amounts.at(i)));
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setVisible(true);
    }
    GChart->update();
}

void TFGrafik::Yazdir()
{
    if (!Confirm(QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!ChoosePrinter || !ChoosePrinter(printer))
        return;
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const double side = paper.width() * 0.05;
    const double edge = paper.height() * 0.05;
    printer.setPageMargins(QMarginsF(side, edge, side, edge), QPageLayout::Millimeter);

    // The chart is laid out at the page's proportions before it renders: a chart rendered
    // before its layout has run prints its title alone.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QChart* chart = GChart->chart();
    const QSizeF before = chart->size();
    const int width = 1200;
    const int height = std::max(1, width * page.height() / std::max(1, page.width()));
    chart->resize(width, height);
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();

    QPainter painter;
    if (!painter.begin(&printer)) {
        chart->resize(before);
        throw AppError(QStringLiteral("Yazıcı açılamadı: %1").arg(printer.printerName()));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    GChart->scene()->render(&painter, QRectF(0, 0, page.width(), page.height()), QRectF(chart->pos(), QSizeF(width, height)));
    painter.end();
    chart->resize(before);
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
}

QString TFGrafik::seriesKind() const
{
    const QList<QAbstractSeries*> series = GChart->chart()->series();
    if (series.isEmpty())
        return QString();
    return qobject_cast<QPieSeries*>(series.first()) ? QStringLiteral("pie") : QStringLiteral("bars");
}

QList<double> TFGrafik::values() const
{
    QList<double> out;
    for (QAbstractSeries* series : GChart->chart()->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                out.append(slice->value());
        } else if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    out.append(set->at(i));
        }
    }
    out += m_tailValues;
    return out;
}

QStringList TFGrafik::labels() const
{
    QStringList out;
    for (QAbstractSeries* series : GChart->chart()->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices())
                out.append(slice->label());
        }
    }
    for (qsizetype i = 0; i < m_tailNames.size(); ++i)
        out.append(sliceLabel(m_tailNames.at(i), m_tailValues.at(i), m_tailTotal));
    for (QAbstractAxis* axis : GChart->chart()->axes(Qt::Horizontal)) {
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
            for (QString category : categories->categories())
                out.append(category.remove(kLabelRepeat));
        }
    }
    return out;
}

QStringList TFGrafik::legendTexts() const
{
    QStringList out;
    for (QLegendMarker* marker : GChart->chart()->legend()->markers())
        out.append(marker->label());
    for (qsizetype i = 0; i < m_tailNames.size(); ++i)
        out.append(legendText(m_tailNames.at(i), m_tailValues.at(i)));
    return out;
}

bool TFGrafik::legendVisible() const
{
    return GChart->chart()->legend()->isVisible();
}

QColor TFGrafik::barColor() const
{
    for (QAbstractSeries* series : GChart->chart()->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series); bars && !bars->barSets().isEmpty())
            return bars->barSets().first()->color();
    }
    return QColor();
}

} // namespace velmora
