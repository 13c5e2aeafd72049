/*
 * Builds a row of tool buttons and turns each press into a step on the grid's dataset. A press
 * goes through click, where the owner's handler may take it over, and otherwise on to act. The
 * dataset is asked from the view at each press and not kept, so the bar follows the view when that
 * changes its dataset.
 */
#include "forms/stddev/GridNavigator.h"

#include "core/feedback/ErrorHandler.h"
#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSet.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace velmora {

GridNavigator::GridNavigator(ListGridView* view) : QWidget(view), m_view(view)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Must stay in the order of the Button enum: the index is cast to a Button on a click, and
    // button() looks up m_buttons by the enum's value.
    const std::pair<const char*, const char*> buttons[] = {
        {"First", "|<"}, {"Prior", "<"},     {"Next", ">"},      {"Last", ">|"},
        {"Insert", "+"}, {"Delete", "-"},    {"Edit", "^"},      {"Post", "\u2713"},
        {"Cancel", "x"}, {"Refresh", "\u21bb"}, {"Bookmark", "\u2194"}, {"Filter", "\u2263"},
    };
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(buttons[i].first));
        button->setText(QString::fromUtf8(buttons[i].second));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, guard([this, i](auto&&...) { click(static_cast<Button>(i)); }));
        layout->addWidget(button);
        m_buttons.append(button);
    }
    layout->addStretch(1);
}

DataSet* GridNavigator::dataSet() const
{
    return m_view->dataSet();
}

QToolButton* GridNavigator::button(Button which) const
{
    // value() gives null for an index outside the list.
    return m_buttons.value(which);
}

void GridNavigator::click(Button which)
{
    // Without a handler, or when it returns false, the button's own step runs.
    if (onButtonClick && onButtonClick(which))
        return;
    act(which);
}

void GridNavigator::act(Button which)
{
    DataSet* data = dataSet();
    if (!data || (!data->isActive() && which != Refresh))
        return;
    switch (which) {
    case First: data->first(); break;
    case Prior: data->prior(); break;
    case Next: data->next(); break;
    case Last: data->last(); break;
    case Insert: data->insert(); break;
    case Delete:
        // A first row still being inserted can be deleted although the dataset may count as empty.
        if (!data->isEmpty() || data->isInserting())
            data->deleteRecord();
        break;
    case Edit: data->edit(); break;
    case Post:
        // Post and Cancel do nothing unless a row is being edited or inserted.
        if (data->isEditingOrInserting())
            data->post();
        break;
    case Cancel:
        if (data->isEditingOrInserting())
            data->cancel();
        break;
    case Refresh:
        if (data->isActive())
            data->refresh();
        break;
    case Bookmark:
    // No step of their own: these two work only through onButtonClick.
    case Filter: break;
    }
}

} // namespace velmora
