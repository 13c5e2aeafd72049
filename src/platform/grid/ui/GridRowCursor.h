#pragma once

#include <QModelIndex>
#include <QString>
#include <functional>

class QKeyEvent;
class QObject;

namespace velmora {

class DataSet;
class GridModel;
class GridTable;

// Keeps a grid's current row and its dataset's current record together: a row chosen in the
// table moves the dataset (posting the row being edited or inserted first; refused, the row
// stays), a move of the dataset moves the table, and a row appended through the grid shows
// where it was made with its first editable cell in an editor.
class GridRowCursor {
public:
    // `moved` runs after every move (the navigator's text), `failed` with an error's message;
    // `context` receives the moves put off until events run.
    GridRowCursor(GridTable& table, QObject& context, std::function<void()> moved,
                  std::function<void(const QString&)> failed);

    void setDataSet(DataSet* dataSet, GridModel* model);
    // The table's current row changed.
    void tableMoved(const QModelIndex& current);
    // The dataset's current record changed: the table follows.
    void follow();
    // Appends a row and edits it; a typed key goes on to the editor. False when no row could
    // be appended (the error is told).
    bool appendAndEdit(QKeyEvent* typed = nullptr);
    // Esc: drops the row being inserted. False when none is.
    bool cancelInsert();

private:
    bool post();
    void followLater();

    GridTable& m_table;
    QObject& m_context;
    std::function<void()> m_moved;
    std::function<void(const QString&)> m_failed;
    DataSet* m_dataSet = nullptr;
    GridModel* m_model = nullptr;
    bool m_following = false;
};

} // namespace velmora
