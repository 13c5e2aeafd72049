#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace velmora {

// A ribbon: an application button and a tab bar over one tool strip per tab; a strip holds
// captioned groups of large buttons. A tab can be hidden; a tab given to a context shows its
// header only while that context is shown too (a helper tab that applies while a part of the
// window has the focus). Check groups are exclusive sets of checkable actions, one of them down.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    QToolButton* applicationButton() const { return m_appButton; }
    void setApplicationAction(QAction* action);

    // A new tab; returns its index.
    int addTab(const QString& objectName, const QString& caption);
    // A captioned group of buttons on a tab; a null action is a widget slot left to addWidget.
    QWidget* addGroup(int tab, const QString& objectName, const QString& caption, const QList<QAction*>& actions);
    // Adds a widget (a page box, a zoom box) to a group after its buttons.
    void addWidget(QWidget* group, QWidget* widget);
    // Makes the actions one exclusive check group.
    QActionGroup* checkGroup(const QList<QAction*>& actions, bool exclusive = true);

    QTabBar* tabBar() const { return m_tabs; }
    int tabCount() const;
    int currentTab() const;
    void setCurrentTab(int tab);
    // The tab's own visibility; its header shows when it is visible and its context, if any, is.
    void setTabVisible(int tab, bool visible);
    bool isTabVisible(int tab) const;
    bool isTabShown(int tab) const;

    // A new context, hidden; returns its index.
    int addContext(const QString& caption);
    // Puts a tab in a context (-1: none).
    void setTabContext(int tab, int context);
    int tabContext(int tab) const;
    void setContextVisible(int context, bool visible);
    bool isContextVisible(int context) const;
    QString contextCaption(int context) const;
    // The button that shows an action on the strips (the first when several).
    QToolButton* buttonOf(const QAction* action) const;

signals:
    void currentChanged(int tab);

private:
    QToolButton* m_appButton = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_strips = nullptr;
    QList<QHBoxLayout*> m_stripLayouts;
    QList<QWidget*> m_stripFrames;
    struct TabState {
        bool visible = true;
        int context = -1;
    };
    QList<TabState> m_tabStates;
    struct Context {
        QString caption;
        bool visible = false;
    };
    QList<Context> m_contexts;

    void applyTab(int tab);
};

} // namespace velmora
