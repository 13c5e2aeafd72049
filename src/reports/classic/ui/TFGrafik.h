#pragma once

#include "core/data/TDDSet.h"
#include "core/ui/TFSimple.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

class QChartView;
class QComboBox;
class QPrinter;
class QPushButton;
class QTabBar;

namespace velmora {

class DataSet;

// The chart of a classic report result ("Grafik"): bars over a date-time X field, else a pie;
// the detail rows ("DETAY") or their sums per X value ("ÖZET"); printed landscape.
class TFGrafik : public TFSimple {
    Q_OBJECT
public:
    // result: the open result of the report (the query form's shared query).
    explicit TFGrafik(DataSet& result, QWidget* parent = nullptr);
    ~TFGrafik() override;

    // Draws the chart from the current view's data and the chosen fields.
    void GrafikCiz();
    // Switches to the detail (0) or summary (1) view; a summary the database refuses raises
    // and the chart stays on its previous data.
    void setView(int view);
    // Confirms, then prints the chart on the chosen printer.
    void Yazdir();

    // The printer choice; tests aim the printer at a PDF file instead. False cancels.
    std::function<bool(QPrinter&)> ChoosePrinter;

    QComboBox* cbXFields = nullptr;
    QComboBox* cbYFields = nullptr;
    QTabBar* tcDetayOzet = nullptr;
    QPushButton* BtnYazdir = nullptr;
    QChartView* GChart = nullptr;

    // What the chart shows: "bars", "pie", or empty for nothing; the values, the slices' or
    // bars' labels, the legend and the bars' colour.
    QString seriesKind() const;
    QList<double> values() const;
    QStringList labels() const;
    QStringList legendTexts() const;
    bool legendVisible() const;
    QColor barColor() const;

    // The data the chart shows now: the result or qOzet.
    DataSet& current() const;
    TDDSet qOzet;

protected:
    void FormShow() override;
    void BtnPostClick() override;

private:
    void fillFieldLists();

    void clearTail();

    DataSet& m_result;
    int m_view = 0;
    bool m_filled = false;
    // The pie's slices past those its series holds (drawn by m_tail): values and names, and
    // the whole pie's total their labels' shares are of.
    class PieTail* m_tail = nullptr;
    QList<double> m_tailValues;
    QStringList m_tailNames;
    double m_tailTotal = 0;
};

} // namespace velmora
