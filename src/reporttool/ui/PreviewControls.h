#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QWidget;

namespace velmora {

class Ribbon;

namespace report {
class ReportPreview;
} // namespace report

// The controls of the report preview window, made on it: the ribbon with its tabs, groups and
// actions (found by their component names), the four pages behind it and the status bar's
// panels. The window wires the actions to its commands.
struct PreviewControls {
    explicit PreviewControls(QWidget& window);

    QAction* action(const QString& objectName) const { return actions.value(objectName); }

    Ribbon* ribbon = nullptr;
    QStackedWidget* pc = nullptr;
    QGroupBox* title = nullptr;  // the grid page's title box, the grid under it
    QGroupBox* title2 = nullptr; // the workbook page's
    QProgressBar* progressBar1 = nullptr;
    report::ReportPreview* frxPreview = nullptr;
    QTableWidget* sheet = nullptr;
    QTableView* pivotGrid = nullptr;
    QWidget* statusBar = nullptr;
    QLabel* panel0 = nullptr;
    QWidget* panel1 = nullptr; // the progress of a design's preparation and "Durdur"
    QProgressBar* prgrs = nullptr;
    QLabel* panel2 = nullptr;
    QWidget* panel3 = nullptr; // the grid's tools
    QSpinBox* pageBox = nullptr;
    QComboBox* zoomBox = nullptr;
    QHash<QString, QAction*> actions;
    QList<QAction*> viewButtons; // "Görünüm 1" to "Görünüm 5", tags 1 to 5

private:
    QAction* make(QWidget& window, const char* name, const QString& caption);
    void buildRibbon(QWidget& window);
    void buildPages(QWidget& window);
    void buildStatusBar(QWidget& window);
};

} // namespace velmora
