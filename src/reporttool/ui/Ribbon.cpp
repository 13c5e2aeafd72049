/*
 * Builds a ribbon from a tab bar and a stack of tool strips, where one index names a tab, its
 * strip and its state. Tabs are added first, then groups on them, then extra widgets in the
 * groups. Choosing a tab changes the tab bar, whose signal switches the strip and is passed on to
 * the owner. Whether a header shows is worked out in one place from the tab's own flag and its
 * context's flag, and is refreshed whenever either changes.
 */
#include "reporttool/ui/Ribbon.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {
namespace {

// A tab's strip scrolls sideways when the window is narrower than its groups, so a long
// strip never makes the window wider than the screen.
class StripScroll : public QScrollArea {
public:
    explicit StripScroll(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    QSize sizeHint() const override
    {
        const QSize strip = widget() ? widget()->sizeHint() : QSize();
        // Room for the horizontal scroll bar is reserved from the start, so the bar does not cover
        // the buttons when it appears.
        return {strip.width(), strip.height() + horizontalScrollBar()->sizeHint().height()};
    }
    // A minimum width of 0 lets the window shrink below the strip's width, while the height stays
    // fixed to the full strip.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

} // namespace

Ribbon::Ribbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_appButton = new QToolButton(this);
    m_appButton->setObjectName(QStringLiteral("ApplicationButton"));
    m_appButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("RibbonTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    top->addWidget(m_appButton);
    top->addWidget(m_tabs, 1);

    m_strips = new QStackedWidget(this);
    m_strips->setObjectName(QStringLiteral("RibbonStrips"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(m_strips);

    // The tab bar drives the strips. The index is checked because the tab bar reports -1 when no
    // tab is current; the signal is still passed on then.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < m_strips->count())
            m_strips->setCurrentIndex(tab);
        emit currentChanged(tab);
    });
}

void Ribbon::setApplicationAction(QAction* action)
{
    m_appButton->setDefaultAction(action);
}

int Ribbon::addTab(const QString& objectName, const QString& caption)
{
    auto* scroll = new StripScroll(m_strips);
    auto* strip = new QFrame(scroll);
    strip->setObjectName(objectName);
    strip->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(2, 2, 2, 2);
    // The stretch stays the last item of the strip and pushes the groups to the left; addGroup
    // relies on it being there.
    layout->addStretch(1);
    // The three lists grow together, before the tab itself is added, so a tab's index is valid in
    // each of them.
    m_stripLayouts.append(layout);
    m_tabStates.append(TabState{});
    m_stripFrames.append(strip);
    scroll->setWidget(strip);
    m_strips->addWidget(scroll);
    const QSignalBlocker block(m_tabs); // the first tab is no change of the owner's page
    // With signals blocked the strip is not switched here either; the stack shows its first page
    // by itself.
    return m_tabs->addTab(caption);
}

QWidget* Ribbon::addGroup(int tab, const QString& objectName, const QString& caption, const QList<QAction*>& actions)
{
    // value() gives null for an index out of range, so an unknown tab yields no group.
    QHBoxLayout* strip = m_stripLayouts.value(tab);
    if (!strip)
        return nullptr;
    auto* group = new QFrame(m_stripFrames.value(tab));
    group->setObjectName(objectName);
    group->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    for (QAction* action : actions) {
        if (!action)
            continue;
        auto* button = new QToolButton(group);
        button->setObjectName(QStringLiteral("btn_") + action->objectName());
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        buttons->addWidget(button);
    }
    // The button row must be the first item of the column, since addWidget looks for it at
    // position 0.
    column->addLayout(buttons);
    auto* label = new QLabel(caption, group);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    // Inserting at count - 1 lands just before the stretch. On an empty strip the count is 1, so
    // the group goes to 0 and its separator to 1; the next group goes to 2.
    strip->insertWidget(strip->count() - 1, group);
    // A line between groups; a VLine shape on the group itself is drawn through its middle.
    auto* separator = new QFrame(m_stripFrames.value(tab));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    strip->insertWidget(strip->count() - 1, separator);
    return group;
}

void Ribbon::addWidget(QWidget* group, QWidget* widget)
{
    // Each cast yields null for a layout of another kind, so a null group or one not laid out by
    // addGroup is ignored, and the widget keeps its parent.
    auto* column = group ? qobject_cast<QVBoxLayout*>(group->layout()) : nullptr;
    auto* buttons = column ? qobject_cast<QHBoxLayout*>(column->itemAt(0)->layout()) : nullptr;
    if (!buttons)
        return;
    widget->setParent(group);
    buttons->addWidget(widget);
}

QActionGroup* Ribbon::checkGroup(const QList<QAction*>& actions, bool exclusive)
{
    auto* group = new QActionGroup(this);
    // Exclusive keeps one action down once one is checked; the optional policy also lets the user
    // release it, leaving none down.
    group->setExclusionPolicy(exclusive ? QActionGroup::ExclusionPolicy::Exclusive
                                        : QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : actions) {
        // Unlike in addGroup, null actions are not skipped, so the list must not hold any.
        action->setCheckable(true);
        group->addAction(action);
    }
    return group;
}

int Ribbon::tabCount() const
{
    return m_tabs->count();
}

int Ribbon::currentTab() const
{
    return m_tabs->currentIndex();
}

void Ribbon::setCurrentTab(int tab)
{
    // Going through the tab bar makes the strip follow and currentChanged fire, but only if the
    // tab really changes.
    m_tabs->setCurrentIndex(tab);
}

void Ribbon::setTabVisible(int tab, bool visible)
{
    if (tab < 0 || tab >= m_tabStates.size())
        return;
    m_tabStates[tab].visible = visible;
    applyTab(tab);
}

bool Ribbon::isTabVisible(int tab) const
{
    return tab >= 0 && tab < m_tabStates.size() && m_tabStates[tab].visible;
}

bool Ribbon::isTabShown(int tab) const
{
    // This is the header's real state, whereas isTabVisible gives the tab's own flag: a visible
    // tab in a hidden context is not shown.
    return m_tabs->isTabVisible(tab);
}

int Ribbon::addContext(const QString& caption)
{
    m_contexts.append(Context{caption, false});
    return int(m_contexts.size()) - 1;
}

void Ribbon::setTabContext(int tab, int context)
{
    if (tab < 0 || tab >= m_tabStates.size())
        return;
    // An unknown context is stored as -1, so applyTab can index the contexts without a check;
    // contexts are never removed.
    m_tabStates[tab].context = context >= 0 && context < m_contexts.size() ? context : -1;
    const QString caption = contextCaption(m_tabStates[tab].context);
    m_tabs->setTabToolTip(tab, caption);
    // An invalid colour returns the header to its default text colour when the tab has no context,
    // or one without a caption.
    m_tabs->setTabTextColor(tab, caption.isEmpty() ? QColor() : QColor(Qt::darkMagenta));
    applyTab(tab);
}

int Ribbon::tabContext(int tab) const
{
    return tab >= 0 && tab < m_tabStates.size() ? m_tabStates[tab].context : -1;
}

void Ribbon::setContextVisible(int context, bool visible)
{
    // Setting the state a context already has returns early and leaves the headers untouched.
    if (context < 0 || context >= m_contexts.size() || m_contexts[context].visible == visible)
        return;
    m_contexts[context].visible = visible;
    for (int tab = 0; tab < m_tabStates.size(); ++tab) {
        if (m_tabStates[tab].context == context)
            applyTab(tab);
    }
}

bool Ribbon::isContextVisible(int context) const
{
    return context >= 0 && context < m_contexts.size() && m_contexts[context].visible;
}

QString Ribbon::contextCaption(int context) const
{
    return context >= 0 && context < m_contexts.size() ? m_contexts[context].caption : QString();
}

void Ribbon::applyTab(int tab)
{
    const TabState& state = m_tabStates[tab];
    // A tab with visible true and context 0 shows only while context 0 does; with context -1 its
    // own flag decides alone. The callers have already checked the tab index.
    m_tabs->setTabVisible(tab, state.visible && (state.context < 0 || m_contexts[state.context].visible));
}

QToolButton* Ribbon::buttonOf(const QAction* action) const
{
    // The search covers the buttons on all strips, hidden ones included, but not the application
    // button, which lies outside them.
    for (QToolButton* button : m_strips->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

} // namespace velmora
