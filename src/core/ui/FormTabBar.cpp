/*
 * Keeps a list of open forms in step with the tabs of a bar: entry i of m_forms belongs to tab i,
 * so both must change together. The free functions look up the host window and its bar at each
 * call, turn a form into an index and work on that. Closing runs in a circle: the close button
 * only asks the form to close, and the tab goes when RemoveFormTab is called or the form is
 * destroyed. Without a host window the functions do nothing.
 */
#include "core/ui/FormTabBar.h"

#include "core/feedback/ErrorHandler.h"

#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHelpEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolTip>

namespace velmora {

namespace {

constexpr int BarHeight = 25;
constexpr int CaptionTail = 20;

QPointer<QWidget>& hostOverride()
{
    // A QPointer turns null when the window is destroyed, and host() then falls back to the window
    // named "FMain".
    static QPointer<QWidget> host;
    return host;
}

QWidget* host()
{
    if (hostOverride())
        return hostOverride();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("FMain"))
            return widget;
    }
    return nullptr;
}

} // namespace

FormTabBar::FormTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("PCForms"));
    setFixedHeight(BarHeight);
    setTabsClosable(true);
    setMovable(false);
    setExpanding(false);
    connect(this, &QTabBar::tabBarClicked, this, guard([](int index) { PCFFormShow(index); }));
    connect(this, &QTabBar::tabCloseRequested, this, [](int index) { FormTabCanClose(index); });
}

int FormTabBar::indexOfForm(const QObject* form) const
{
    // Compares the stored address and never follows it. When destroyed is emitted the QPointer of
    // the entry is already null, so only identity can still find the tab.
    for (int i = 0; i < m_forms.size(); ++i) {
        if (m_forms[i].identity == form)
            return i;
    }
    return -1;
}

QWidget* FormTabBar::formAt(int index) const
{
    return index >= 0 && index < m_forms.size() ? m_forms[index].form.data() : nullptr;
}

void FormTabBar::insertFormTab(QWidget* form)
{
    // The list and the bar both take the new form at 0, which shifts the older entries and tabs
    // alike.
    m_forms.insert(0, Entry{form, form});
    insertTab(0, QString());
    // A form that is freed without its own handlers (not of the form base) leaves too.
    connect(form, &QObject::destroyed, this, [this](QObject* gone) {
        const int index = indexOfForm(gone);
        if (index >= 0)
            removeFormTab(index);
    });
}

void FormTabBar::removeFormTab(int index)
{
    if (index < 0 || index >= m_forms.size())
        return;
    // Without this, a form that outlives its tab would stay connected, and getting a tab again
    // would connect it twice. For a form being destroyed the pointer is null and there is nothing
    // to disconnect.
    if (QWidget* form = m_forms[index].form)
        disconnect(form, &QObject::destroyed, this, nullptr);
    m_forms.removeAt(index);
    removeTab(index);
}

bool FormTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Off the tabs tabAt gives -1, for which the hint is empty, so a hint still showing is
        // hidden.
        const QString hint = FormTabGetHint(tabAt(help->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QTabBar::event(event);
}

bool FormTabBar::eventFilter(QObject* watched, QEvent* event)
{
    // Placed on a window without a layout: keeps to its bottom edge.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, parentWidget()->height() - BarHeight, parentWidget()->width(), BarHeight);
    return QTabBar::eventFilter(watched, event);
}

void SetFormTabBarHost(QWidget* mainWindow)
{
    hostOverride() = mainWindow;
}

FormTabBar* FormTabs()
{
    QWidget* window = host();
    return window ? window->findChild<FormTabBar*>(QStringLiteral("PCForms")) : nullptr;
}

void EnsureFormTabBar()
{
    QWidget* window = host();
    if (!window || FormTabs())
        return;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        auto* strip = new QToolBar(main);
        strip->setObjectName(QStringLiteral("PCFormsStrip"));
        strip->setMovable(false);
        strip->setFloatable(false);
        // The bar sits below the strip, not directly below the window; FormTabs still finds it
        // because findChild searches all levels.
        strip->addWidget(new FormTabBar(strip));
        main->addToolBar(Qt::BottomToolBarArea, strip);
    } else if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) {
        box->addWidget(new FormTabBar(window));
    } else {
        auto* bar = new FormTabBar(window);
        // The bar watches the window's resize events, as no layout will move it.
        window->installEventFilter(bar);
        // The filter acts only on later resizes, so the first position is set here.
        bar->setGeometry(0, window->height() - BarHeight, window->width(), BarHeight);
        // A child added to a window that is already visible stays hidden until it is shown.
        bar->show();
    }
}

void AddFormTab(const QString& caption, QWidget* form)
{
    // A form that already has a tab keeps its position and caption, and the current tab does not
    // change.
    EnsureFormTabBar();
    FormTabBar* bar = FormTabs();
    if (!bar || !form || bar->indexOfForm(form) >= 0)
        return;
    bar->insertFormTab(form);
    // Must follow insertFormTab, since the caption is set through the form's index.
    SetFormTabCaption(caption, form);
    bar->setCurrentIndex(0);
}

void SetFormTabCaption(const QString& caption, QWidget* form)
{
    EnsureFormTabBar();
    FormTabBar* bar = FormTabs();
    const int index = bar ? bar->indexOfForm(form) : -1;
    if (index < 0)
        return;
    // "List - Customers of the northern region" has its dash at 5: "List " is kept whole and 20
    // characters follow from the dash, giving "List - Customers of the n".
    const qsizetype dash = caption.indexOf(u'-');
    bar->setTabText(index, dash < 0 ? caption : caption.left(dash) + caption.mid(dash, CaptionTail));
}

void SelectFormTab(QWidget* form)
{
    FormTabBar* bar = FormTabs();
    const int index = bar ? bar->indexOfForm(form) : -1;
    if (index >= 0)
        bar->setCurrentIndex(index);
}

void RemoveFormTab(QWidget* form)
{
    try {
        FormTabBar* bar = FormTabs();
        const int index = bar ? bar->indexOfForm(form) : -1;
        if (index >= 0)
            bar->removeFormTab(index);
    } catch (const SilentAbort&) {
        // shown already by whoever ended the action
    } catch (const std::exception& e) {
        guarded([&] { ShowMsg(QString::fromUtf8(e.what())); });
    }
}

void PCFFormShow(int index)
{
    FormTabBar* bar = FormTabs();
    if (!bar || index < 0)
        return;
    QWidget* form = bar->formAt(index);
    // A form marked as freed still has a valid pointer until it is deleted, so the mark is checked
    // as well as null. An index past the end also gives null, and removeFormTab ignores it.
    if (!form || FormRegistry::isFreed(form)) {
        bar->removeFormTab(index);
        return;
    }
    // show() alone would leave a minimised window minimised.
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
    form->raise();
    form->activateWindow();
}

void FormTabCanClose(int index)
{
    try {
        FormTabBar* bar = FormTabs();
        // The tab is not touched here, so a form that refuses to close keeps it.
        if (QWidget* form = bar ? bar->formAt(index) : nullptr)
            form->close();
    } catch (...) {
        handleException(std::current_exception()); // no error crosses the tab bar's signal
    }
}

QString FormTabGetHint(int index)
{
    try {
        FormTabBar* bar = FormTabs();
        if (QWidget* form = bar && bar->count() > 0 ? bar->formAt(index) : nullptr)
            return form->windowTitle();
    } catch (...) {
        handleException(std::current_exception()); // no error crosses the tab bar's signal
    }
    return QString();
}

} // namespace velmora
