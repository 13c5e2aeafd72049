#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace velmora {

class FormRights;
class ListGridView;
struct RecordActionStates;

// The standard list form's widgets and actions, by the names the other parts look them up
// with (also their objectName): its bars, its three pages with their grids, and StdActList.
// build() makes and lays them out on the form; the form wires them to its handlers.
class StdDevComponents {
public:
    QTabWidget* PC = nullptr;
    QWidget* TSG = nullptr;
    QWidget* TSR = nullptr;
    QWidget* TSD = nullptr;
    ListGridView* DBG = nullptr;
    ListGridView* RDBD = nullptr;
    ListGridView* DBD = nullptr;
    QWidget* cxStdGrid = nullptr;
    QWidget* cxStdRGrid = nullptr;
    QWidget* cxStdDGrid = nullptr;
    QTabBar* TabG = nullptr;
    QWidget* GBAlt = nullptr;
    QLabel* LCount = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* LC = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* PAltToplam = nullptr;
    QToolBar* BMBarCaption = nullptr;
    QToolBar* BMBarSmlStd = nullptr;
    QToolBar* PStdT = nullptr;
    QToolBar* BMBarDBNav = nullptr;
    QMenu* bbislem = nullptr;
    QLabel* mnuFormCaption = nullptr;
    QLineEdit* BESubeler = nullptr;
    QAction* BESubelerAction = nullptr; // the box's place on its bar (shown or hidden)
    QAction* BESubelerButton = nullptr; // the box's chooser button
    QToolButton* mnuDateSetter = nullptr;
    QMenu* mnuDatePeriods = nullptr;
    QDateEdit* SDTP1 = nullptr;
    QDateEdit* SDTP2 = nullptr;
    QLabel* mnuRecInfo = nullptr;
    QMenuBar* StdMenu = nullptr;
    QStatusBar* SBar = nullptr;
    QLabel* SBarPanel0 = nullptr;
    QLabel* SBarPanel1 = nullptr;

    // The actions of StdActList, by name ("AEkle", "AFilitre", ...); null for an unknown name.
    QAction* action(const QString& name) const;
    QList<QAction*> StdActList;
    // A new action of the form's list under name.
    QAction* addListAction(const QString& name, const QString& caption);
    bool hasActions() const { return !m_actions.isEmpty(); }
    // The caption of the component called name: the form's title for the form's own name, a
    // page's tab, a label's or button's text, else a listed action's text.
    void setComponentCaption(const QString& name, const QString& text);
    // Whether page is the one shown; false for a removed (null) page.
    bool pageShown(const QWidget* page) const;
    // The record actions enabled as states says.
    void setRecordActionStates(const RecordActionStates& states);
    // The actions and menu items rights names enabled as they grant.
    void applyRights(const FormRights& rights, const QList<QAction*>& menuItems);

protected:
    // Makes every widget and action as a child of form and lays them out on it.
    void build(QWidget* form);

private:
    void buildActions();
    void buildBars();
    void buildPages();
    // The output and tool actions' captions and hints, the send button and the tools menu in
    // their order.
    void arrangeMenus();

    QWidget* m_form = nullptr;
    QHash<QString, QAction*> m_actions;
};

} // namespace velmora
