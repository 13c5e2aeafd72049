#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace velmora {

class DataSet;
class ListGridView;

// The navigator bar of a grid: buttons that move, insert, delete, edit, post, cancel and
// re-read the rows of its dataset, and two the owner gives a meaning (bookmark, filter).
// The owner's handler sees every button first; true means it handled the button itself.
class GridNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Bookmark, Filter };

    // Placed in view, on whose dataset its buttons act.
    explicit GridNavigator(ListGridView* view);

    DataSet* dataSet() const;
    QToolButton* button(Button which) const;

    // Presses a button: the owner's handler, else the button's own step on the dataset.
    void click(Button which);

    std::function<bool(int button)> onButtonClick;

private:
    void act(Button which);

    ListGridView* m_view;
    QList<QToolButton*> m_buttons;
};

} // namespace velmora
