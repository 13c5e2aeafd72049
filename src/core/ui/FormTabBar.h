#pragma once

#include <QList>
#include <QPointer>
#include <QTabBar>

namespace velmora {

// The open-forms tab bar "PCForms" at the bottom of the main window: one tab per form opened
// in the tabbed style, newest first, each with a close button. A click on a tab brings its
// form forward; the close button closes the form, whose closing removes the tab; the hint
// of a tab is its form's caption.
class FormTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit FormTabBar(QWidget* parent = nullptr);

    // The tab of form, or -1.
    int indexOfForm(const QObject* form) const;
    // The form of a tab; nullptr when the form is gone or the index is out of range.
    QWidget* formAt(int index) const;
    // A new tab for form at position 0.
    void insertFormTab(QWidget* form);
    void removeFormTab(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        const QObject* identity;
        QPointer<QWidget> form;
    };
    QList<Entry> m_forms;
};

// The window that hosts the bar: the one set here, else the top-level window named "FMain".
void SetFormTabBarHost(QWidget* mainWindow);
// The bar, when the host has one.
FormTabBar* FormTabs();

// Creates the bar in the host when it has none.
void EnsureFormTabBar();
// Gives form its tab (when it has none), captioned, and selects it.
void AddFormTab(const QString& caption, QWidget* form);
// A caption with "-" shows the part before it and at most 20 characters from the "-" on.
void SetFormTabCaption(const QString& caption, QWidget* form);
// Selects the tab of form, wherever it stands.
void SelectFormTab(QWidget* form);
// Drops the tab of form; an error is shown, never raised.
void RemoveFormTab(QWidget* form);
// A click on tab index: brings its form forward; a tab whose form is gone is dropped.
void PCFFormShow(int index);
// The close button of tab index: closes its form (the form's closing removes the tab).
void FormTabCanClose(int index);
// The hint of tab index: its form's caption; empty when the tab has no form.
QString FormTabGetHint(int index);

} // namespace velmora
