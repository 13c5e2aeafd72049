#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QObject;
class QWidget;

namespace velmora {

class GridView;
class ListForm;
class StdAdoComponents;
class TDDSet;

// The older list form's own keys: a table of rows tried in order, the first that knows a key
// answers whether it was taken. It reaches the form through its widgets, its list dataset,
// its opening mode and the few actions below, never the form class itself.
class StdAdoKeyTable {
public:
    struct Form {
        QWidget& widget;
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        const QString& dateField;         // the date filter's field (upper case)
        std::function<void()> filter;     // Filitrele
        std::function<void()> close;
        std::function<void()> select;     // SelectRecClick
        std::function<void()> showCount;  // RecordNoShow
        std::function<void()> focusNext;
    };

    explicit StdAdoKeyTable(Form form);

    // The key in focus with modifiers; true when it was taken.
    bool keyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);

    // The controls in control (and control) that take keys let filter see them first;
    // containers only pass them on.
    static void installPreview(QWidget* control, QObject* filter);
    static bool isPreviewed(const QWidget* widget);
    static bool isEnter(int key);
    // The grid view a widget belongs to (its table or the table's viewport), else null.
    static GridView* gridOf(QWidget* widget);

private:
    struct Press;
    using Row = std::optional<bool> (StdAdoKeyTable::*)(const Press&);
    std::optional<bool> ctrlDelete(const Press& press);
    std::optional<bool> calculator(const Press& press);
    std::optional<bool> directory(const Press& press);
    std::optional<bool> escape(const Press& press);
    std::optional<bool> endHome(const Press& press);
    std::optional<bool> dateStep(const Press& press);
    std::optional<bool> filterEnter(const Press& press);
    std::optional<bool> lowerPanel(const Press& press);
    std::optional<bool> appendRecord(const Press& press);
    std::optional<bool> comboDelete(const Press& press);
    std::optional<bool> comboPopup(const Press& press);
    std::optional<bool> gridLookupDelete(const Press& press);
    std::optional<bool> enterOnGrid(const Press& press);
    std::optional<bool> enterMovesOn(const Press& press);

    Form m_form;
};

} // namespace velmora
