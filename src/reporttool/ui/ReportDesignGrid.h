#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

namespace velmora {

class DataSet;
class GridView;
class ReportColumnDesign;
class TVlmReportDesigner;

// The design frame's live grid: the server-mode view over the frame's query in its place
// (made, filled from a definition's grid design, freed), its columns kept in step with the
// query's fields, the current cell kept on the focused column while the view is rebuilt, the
// selected columns drawn as selected, and the user's clicks, moves and context menus handed
// on. The focus and the selection are the column design's.
class ReportDesignGrid : public QObject {
public:
    ReportDesignGrid(QWidget* place, DataSet& query, ReportColumnDesign& columns);
    ~ReportDesignGrid() override;

    GridView* view() const { return m_view; }

    // The user's current cell went to another column (the column design has it already).
    std::function<void()> focusMoved;
    std::function<void(int column, bool ctrl)> cellClicked;
    // A context menu on a footer (group footer: a group's footer row) or on any other place.
    std::function<void(int column, bool groupFooter, bool ctrl, const QPoint& global)> footerMenu;
    std::function<void(const QPoint& global)> contentMenu;

    // A new view in the place, taking the definition's grid design; the old one is freed.
    void create(TVlmReportDesigner& definition);
    void free();
    // Runs work that rebuilds the view (the query reopened): the moves it makes are not the
    // user's.
    void whileRebuilding(const std::function<void()>& work);
    // After the query opened: the columns follow its fields and the definition's design,
    // captions become readable, look-ups get their lists, check boxes their values.
    void fill(TVlmReportDesigner& definition);
    // A pasted layout: the source's grid design over these columns, as after a load.
    void takeLayoutOf(TVlmReportDesigner& source, TVlmReportDesigner& definition);
    void clearColumns();
    // The columns whose field the open query lacks go.
    void dropVanished();
    // The view shows its columns again, its current cell on the focused column.
    void refresh();
    void focusColumn(int column);
    // False when the focused column cannot move so far.
    bool moveFocused(int step);
    void setAllVisible(bool visible);
    void bestFitAll();

private:
    void attach();
    void fillColumns(TVlmReportDesigner& definition);
    void restoreCurrentCell();

    QWidget* m_place;
    DataSet& m_query;
    ReportColumnDesign& m_columns;
    GridView* m_view = nullptr;
    int m_refreshing = 0; // the grid rebuilds the view: its current cell is not the user's
};

} // namespace velmora
