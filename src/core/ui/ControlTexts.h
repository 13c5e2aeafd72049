#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QObject;

namespace velmora {

// Which Qt object stands for which kind of control of the dictionary's rows, so that the keys
// already filed in stored dictionaries keep applying. The first matching row decides.
//
// | control kind                                   | Qt object                                   | key text                         |
// |------------------------------------------------|---------------------------------------------|----------------------------------|
// | action (left alone)                            | QAction not owned by a QMenu or QMenuBar    | -                                |
// | menu item                                      | QAction owned by a QMenu or QMenuBar; QMenu | caption: text / title            |
// | tab sheet of a page control                    | a page widget of a QTabWidget               | caption: its tab text            |
// | label, button, check box, radio button         | QLabel, QAbstractButton                     | caption: text                    |
// | group box, panel                               | QGroupBox                                   | caption: title                   |
// | any other control with a caption               | an object with a QString property "caption" | caption                          |
// | image-combo properties of an editor, a grid    | an object with a QStringList property       | descriptions joined by ","       |
// |   column or a repository item                  |   "imageComboDescriptions"                  |                                  |
// | editor buttons                                 | a QStringList property "buttonCaptions"     | "0:a,1:b,..."                    |
// | image combo box (plain or data-aware)          | QComboBox whose items carry a value         | descriptions joined by ","       |
// |                                                |   (Qt::UserRole data)                       |                                  |
// | radio group                                    | named exclusive QButtonGroup                | delimited text of button texts   |
// | check group                                    | named non-exclusive QButtonGroup            | button texts joined by ","       |
// | radio group with joined items                  | QButtonGroup given JoinedRadioGroup         | button texts joined by ","       |
// | combo box (plain or data-aware)                | QComboBox whose items carry no value        | delimited text of the items      |
// | tab control                                    | QTabBar of its own (not a QTabWidget's)     | delimited text of the tabs       |
// | banded grid table view                         | a QStringList property "bandCaptions"       | band captions joined by ","      |
// | bar list item                                  | named QActionGroup                          | strict delimited text of texts   |
// | hint                                           | QWidget tool tip (shown no more);           | not translated                   |
// |                                                |   menu item: tool tip and status tip        |                                  |
//
// A component is an object with a name (components carry their names as objectName) that is
// not one of Qt's own inner parts ("qt_..."), not a button of a named QButtonGroup (the
// group's item) and not a child window. SetControlKind overrides the kind a Qt class suggests.

enum class ControlKind {
    None,
    Action,
    ImageComboBox,
    RadioGroup,
    CheckGroup,
    JoinedRadioGroup,
    ComboBox,
    TabControl,
    BandedTableView,
    BarListItem,
};

// An item list and how its items are joined into its key.
struct ItemList {
    enum class Join { Delimited, DelimitedStrict, Joined };
    QStringList items;
    Join join = Join::Delimited;
    // The key text of the list.
    QString key() const;
};

namespace ControlTexts {

void SetControlKind(QObject* object, ControlKind kind);
ControlKind KindOf(const QObject* object);

// Whether object is a component of the form or data module that owns it.
bool IsComponent(const QObject* object);
// Whether the walk enters object's children (not a child window other than a menu).
bool IsEntered(const QObject* object);

// The caption; no value when the object has none.
std::optional<QString> CaptionOf(const QObject* object);
void SetCaption(QObject* object, const QString& caption);

// The item list of the table's list kinds; no value for other objects.
std::optional<ItemList> ItemsOf(const QObject* object);
// Item i gets parts[i]; items beyond the parts keep their text, parts beyond the items are
// not added (a translation never changes the number of choices).
void SetItems(QObject* object, const QStringList& parts);

// The list properties of the grid and editor stand-ins; no value when absent.
std::optional<QStringList> ListProperty(const QObject* object, const char* name);
// Replaces the first parts.size() entries of the property.
void SetListProperty(QObject* object, const char* name, const QStringList& parts);

// The editor buttons' key: for each button "i:" + caption, joined by ",".
QString ButtonsKey(const QStringList& captions);

// Hints: a widget keeps its tool tip but no longer shows it (its "ShowHint" property is
// false); a menu item loses its tips.
void SwitchOffHint(QObject* object);

} // namespace ControlTexts
} // namespace velmora
