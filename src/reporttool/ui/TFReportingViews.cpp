/*
 * Builds a fixed-size modal picker over five rows and reports which one was current when the user
 * confirmed. choose() is the whole round trip: the constructor fills the grid from the caller's
 * lists, the buttons set the result code, and focusedRow() reads the grid while the dialog still
 * exists.
 */
#include "reporttool/ui/TFReportingViews.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

TFReportingViews::TFReportingViews(const QStringList& names, const QList<bool>& filled, int focused, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FReportingViews"));
    setWindowTitle(QStringLiteral("Rapor Görünümleri"));
    setFixedSize(313, 242);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_grid = new QTableWidget(5, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Görünüm Adı"), QString()});
    m_grid->setColumnWidth(0, 255);
    m_grid->setColumnWidth(1, 38);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    m_grid->horizontalHeader()->setFixedHeight(25);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setSortingEnabled(false);
    m_grid->setShowGrid(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < 5; ++row) {
        // value() gives an empty string or false past the end of a list, so callers may pass fewer
        // than five entries.
        auto* name = new QTableWidgetItem(names.value(row));
        m_grid->setItem(row, 0, name);
        auto* tick = new QTableWidgetItem;
        // Without ItemIsUserCheckable the box shows its state but a click cannot change it.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(filled.value(row) ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(row, 1, tick);
    }
    // An index outside 0 to 4 falls back to the first row: -1 and 7 both select row 0.
    m_grid->setCurrentCell(focused >= 0 && focused < 5 ? focused : 0, 0);

    auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

int TFReportingViews::focusedRow() const
{
    // currentRow() is -1 when no cell is current; that becomes row 0, so -1 from choose() means
    // cancelled and nothing else.
    return std::max(0, m_grid->currentRow());
}

int TFReportingViews::choose(const QStringList& names, const QList<bool>& filled, int focused, QWidget* parent)
{
    TFReportingViews dialog(names, filled, focused, parent);
    // Tamam ends with 1; Vazgeç gives 2 and Escape or closing the window gives 0, so both of those
    // return -1.
    return dialog.exec() == 1 ? dialog.focusedRow() : -1;
}

} // namespace velmora
