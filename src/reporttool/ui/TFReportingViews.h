#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTableWidget;

namespace velmora {

// "Rapor Görünümleri": the five saved views of a report, each with its name and whether it
// is filled; the focused row is the one to save into.
class TFReportingViews : public QDialog {
    Q_OBJECT
public:
    TFReportingViews(const QStringList& names, const QList<bool>& filled, int focused, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    int focusedRow() const;

    // Runs the dialog; the row chosen, or -1 when cancelled.
    static int choose(const QStringList& names, const QList<bool>& filled, int focused, QWidget* parent);

private:
    QTableWidget* m_grid = nullptr;
};

} // namespace velmora
