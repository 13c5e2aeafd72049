/*
 * Gives the translation code one view of many Qt objects: what kind an object is, its caption, its
 * item list with the key built from it, and the way to write texts back. KindOf decides the kind,
 * first from the property that SetControlKind stores and otherwise from the Qt class. ItemsOf
 * reads the texts by that kind, while SetItems goes by the Qt class. Both work by position, so
 * parts must arrive in the order in which ItemsOf listed the items.
 */
#include "core/ui/ControlTexts.h"

#include "core/i18n/ItemListText.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace velmora {

namespace {

const char* const kindProperty = "translationKind";
const char* const showHintProperty = "ShowHint";

// Eats the tool-tip event of a widget whose ShowHint property is false.
class HintSwitch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const QVariant shown = watched->property(showHintProperty);
            // A widget without the property shows its tip as usual; only an explicit false stops
            // the event, and the tip's text stays readable on the widget.
            if (shown.isValid() && !shown.toBool())
                return true;
        }
        return false;
    }
};

// One filter serves all widgets. The application object owns it, and the QPointer turns null when
// that object dies, so a later application in the same process gets a new filter instead of a
// dangling one.
HintSwitch* hintSwitch()
{
    static QPointer<HintSwitch> instance;
    if (!instance)
        instance = new HintSwitch(QCoreApplication::instance());
    return instance;
}

bool isMenuItem(const QAction* action)
{
    const QObject* owner = action->parent();
    return qobject_cast<const QMenu*>(owner) || qobject_cast<const QMenuBar*>(owner);
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the grandparent of a
// page. The indexOf test rejects a child of that stack that has no tab.
QTabWidget* tabWidgetOfPage(const QObject* object)
{
    const auto* page = qobject_cast<const QWidget*>(object);
    const auto* stack = page ? qobject_cast<const QStackedWidget*>(page->parent()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget*>(page)) >= 0 ? tabs : nullptr;
}

// The named button group whose item button is.
const QButtonGroup* itemGroupOf(const QObject* object)
{
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    const QButtonGroup* group = button ? button->group() : nullptr;
    return group && !group->objectName().isEmpty() ? group : nullptr;
}

// One item with a value is enough. An empty combo has none and so counts as a plain one.
bool hasValues(const QComboBox* combo)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).isValid())
            return true;
    }
    return false;
}

QStringList buttonTexts(const QButtonGroup* group)
{
    QStringList texts;
    for (const QAbstractButton* button : group->buttons())
        texts << button->text();
    return texts;
}

} // namespace

// Joined leaves the switch instead of returning inside it, so the last line also covers a value
// outside the enum and each path returns a key.
QString ItemList::key() const
{
    switch (join) {
    case Join::Delimited:
        return ItemListText::delimited(items, false);
    case Join::DelimitedStrict:
        return ItemListText::delimited(items, true);
    case Join::Joined:
        break;
    }
    return ItemListText::joined(items);
}

namespace ControlTexts {

void SetControlKind(QObject* object, ControlKind kind)
{
    object->setProperty(kindProperty, int(kind));
}

ControlKind KindOf(const QObject* object)
{
    const QVariant set = object->property(kindProperty);
    // A stored None is valid too, so SetControlKind can also take an object out of the item kinds.
    if (set.isValid())
        return ControlKind(set.toInt());
    if (const auto* action = qobject_cast<const QAction*>(object))
        return isMenuItem(action) ? ControlKind::None : ControlKind::Action;
    if (const auto* combo = qobject_cast<const QComboBox*>(object))
        return hasValues(combo) ? ControlKind::ImageComboBox : ControlKind::ComboBox;
    if (const auto* group = qobject_cast<const QButtonGroup*>(object))
        return group->exclusive() ? ControlKind::RadioGroup : ControlKind::CheckGroup;
    if (qobject_cast<const QTabBar*>(object))
        return ControlKind::TabControl;
    if (qobject_cast<const QActionGroup*>(object))
        return ControlKind::BarListItem;
    if (ListProperty(object, "bandCaptions"))
        return ControlKind::BandedTableView;
    return ControlKind::None;
}

bool IsComponent(const QObject* object)
{
    const QString name = object->objectName();
    // The tab bar and page stack inside a QTabWidget have names starting with "qt_", which keeps
    // them from being taken for controls of their own.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || itemGroupOf(object))
        return false;
    const auto* widget = qobject_cast<const QWidget*>(object);
    // Qt treats a QMenu as a window, so it needs its own exception. Objects that are not widgets,
    // such as actions, have no window test to pass.
    return !widget || !widget->isWindow() || qobject_cast<const QMenu*>(widget);
}

// Unlike IsComponent this ignores the name, so named controls inside a nameless container are
// still reached.
bool IsEntered(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return !widget || !widget->isWindow() || qobject_cast<const QMenu*>(widget);
}

std::optional<QString> CaptionOf(const QObject* object)
{
    if (const auto* action = qobject_cast<const QAction*>(object))
        return isMenuItem(action) ? std::optional<QString>(action->text()) : std::nullopt;
    // The page test comes before the class tests: a QGroupBox used as a tab page is known by its
    // tab text, not by its title. SetCaption keeps the same order, so a text goes back to where it
    // was read.
    if (const QTabWidget* tabs = tabWidgetOfPage(object))
        return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(qobject_cast<const QWidget*>(object))));
    if (const auto* menu = qobject_cast<const QMenu*>(object))
        return menu->title();
    if (const auto* label = qobject_cast<const QLabel*>(object))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(object))
        return box->title();
    const QVariant caption = object->property("caption");
    // A missing property gives an invalid variant, whose type is not QString, and so ends as no
    // value.
    if (caption.typeId() == QMetaType::QString)
        return caption.toString();
    return std::nullopt;
}

// Meant for objects for which CaptionOf gave a value. On other objects the last branch would
// create a "caption" property, and CaptionOf would report it from then on.
void SetCaption(QObject* object, const QString& caption)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(caption);
    else if (QTabWidget* tabs = tabWidgetOfPage(object))
        tabs->setTabText(tabs->indexOf(qobject_cast<QWidget*>(object)), caption);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(caption);
    else if (auto* box = qobject_cast<QGroupBox*>(object))
        box->setTitle(caption);
    else
        object->setProperty("caption", caption);
}

// A kind set through SetControlKind need not fit the object's class, so each case casts again and
// gives no value when the cast fails.
std::optional<ItemList> ItemsOf(const QObject* object)
{
    using Join = ItemList::Join;
    ItemList list;
    switch (KindOf(object)) {
    case ControlKind::ImageComboBox:
    case ControlKind::ComboBox:
        if (const auto* combo = qobject_cast<const QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                list.items << combo->itemText(i);
            list.join = KindOf(object) == ControlKind::ImageComboBox ? Join::Joined : Join::Delimited;
            return list;
        }
        return std::nullopt;
    case ControlKind::RadioGroup:
    case ControlKind::CheckGroup:
    case ControlKind::JoinedRadioGroup:
        if (const auto* group = qobject_cast<const QButtonGroup*>(object)) {
            list.items = buttonTexts(group);
            list.join = KindOf(object) == ControlKind::RadioGroup ? Join::Delimited : Join::Joined;
            return list;
        }
        return std::nullopt;
    case ControlKind::TabControl:
        if (const auto* tabs = qobject_cast<const QTabBar*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                list.items << tabs->tabText(i);
            // join keeps its default, Delimited.
            return list;
        }
        return std::nullopt;
    case ControlKind::BandedTableView:
        if (auto bands = ListProperty(object, "bandCaptions")) {
            list.items = *bands;
            list.join = Join::Joined;
            return list;
        }
        return std::nullopt;
    case ControlKind::BarListItem:
        if (const auto* group = qobject_cast<const QActionGroup*>(object)) {
            for (const QAction* action : group->actions())
                list.items << action->text();
            list.join = Join::DelimitedStrict;
            return list;
        }
        return std::nullopt;
    case ControlKind::None:
    case ControlKind::Action:
        break;
    }
    return std::nullopt;
}

// Texts are changed in place, which keeps the combo items' values and the current choice; clearing
// and refilling would lose them.
void SetItems(QObject* object, const QStringList& parts)
{
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < combo->count() && i < parts.size(); ++i)
            combo->setItemText(i, parts.at(i));
    } else if (auto* group = qobject_cast<QButtonGroup*>(object)) {
        const auto buttons = group->buttons();
        for (int i = 0; i < buttons.size() && i < parts.size(); ++i)
            buttons.at(i)->setText(parts.at(i));
    } else if (auto* tabs = qobject_cast<QTabBar*>(object)) {
        for (int i = 0; i < tabs->count() && i < parts.size(); ++i)
            tabs->setTabText(i, parts.at(i));
    } else if (auto* actions = qobject_cast<QActionGroup*>(object)) {
        const auto items = actions->actions();
        for (int i = 0; i < items.size() && i < parts.size(); ++i)
            items.at(i)->setText(parts.at(i));
    } else if (ListProperty(object, "bandCaptions")) {
        SetListProperty(object, "bandCaptions", parts);
    }
}

std::optional<QStringList> ListProperty(const QObject* object, const char* name)
{
    const QVariant value = object->property(name);
    if (value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return value.toStringList();
}

void SetListProperty(QObject* object, const char* name, const QStringList& parts)
{
    // An absent property reads as an empty list, and the last line would then create it. SetItems
    // therefore asks ListProperty first.
    QStringList values = object->property(name).toStringList();
    for (qsizetype i = 0; i < values.size() && i < parts.size(); ++i)
        values[i] = parts.at(i);
    object->setProperty(name, values);
}

// The captions "Ok" and "" give "0:Ok,1:", so an empty caption still holds its place; no captions
// give an empty key.
QString ButtonsKey(const QStringList& captions)
{
    QStringList entries;
    for (qsizetype i = 0; i < captions.size(); ++i)
        entries << QString::number(i) + u':' + captions.at(i);
    return entries.join(u',');
}

void SwitchOffHint(QObject* object)
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        // The filter used for widgets does not apply to an action, so its tips are removed
        // themselves.
        action->setToolTip(QString());
        action->setStatusTip(QString());
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setProperty(showHintProperty, false);
        // Repeated calls do no harm: Qt keeps a filter only once per object and moves it to the
        // front.
        widget->installEventFilter(hintSwitch());
    }
}

} // namespace ControlTexts
} // namespace velmora
