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
// captioned groups of large buttons. A tab can be hidden (a context shown only when it
// applies); check groups are exclusive sets of checkable actions, one of them down.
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
    void setTabVisible(int tab, bool visible);
    bool isTabVisible(int tab) const;
    // The button that shows an action on the strips (the first when several).
    QToolButton* buttonOf(const QAction* action) const;

signals:
    void currentChanged(int tab);

private:
    QToolButton* m_appButton = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_strips = nullptr;
    QList<QHBoxLayout*> m_stripLayouts;
};

} // namespace velmora
