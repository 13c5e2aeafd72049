#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

namespace velmora {

// The base of the program's dialogs and list windows. On show it tells the form that opened
// it (FCSRSender) and translates its captions; on destruction it tells the opener again and
// leaves the open-forms tab bar. Closing frees the form, unless it runs modally (its caller
// frees it) or is a standard list form (TFStdDev decides for itself), so a form shown without
// a modal run is created with new. Closing by the window button is Cancel (2).
// Ctrl+Shift+click on a label, button or group box opens the caption editor while the
// interface language is not Turkish; Ctrl+Alt+L opens the dictionary editor and Ctrl+Alt+Y,
// after the system password, the rights editor of the form.
class TFormML : public QDialog {
    Q_OBJECT
public:
    using TStdFormOnShow = std::function<void(QWidget* form)>;
    using TStdFormOnDestroy = std::function<void(QWidget* form)>;

    explicit TFormML(QWidget* parent = nullptr);
    ~TFormML() override;

    // Called with a form that this one opened, when that form is shown.
    TStdFormOnShow StdFormOnShow;
    // Called with a form that this one opened, while that form is being destroyed: use it
    // only to know which form it was.
    TStdFormOnDestroy StdFormOnDestroy;

    // The form (or a control on it) that opened this one; set by the form opener.
    QPointer<QWidget> FCSRSender;
    // The untranslated, unformatted text of a message dialog; the caption editor files the
    // dialog's translation under it.
    QString OrgMsg;
    // No tab in the open-forms tab bar, and no caption from "mnuFormCaption".
    bool NoShowInWindowList = false;

    // The caption editor on a label, button or group box of this form: asks for the text in
    // the user's language and files it in the dictionary.
    virtual void EtiketOku(QWidget* sender);

    // The form's keyboard shortcuts (Ctrl+Alt+L, Ctrl+Alt+Y); true when key was one.
    bool FormKeyUp(int key, Qt::KeyboardModifiers modifiers);

    void done(int result) override;
    void reject() override;

protected:
    // The show step; descendants extend it and call it first.
    virtual void FormShow();
    // Whether closing frees the form when it does not run modally.
    virtual bool freesOnClose() const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EtiketMouseDown(QWidget* control);
    void NodelariYerlestir(QWidget* control);
    void hideNodes();
    TFormML* hookOwner() const;
    // Filters the events of object and of everything below it.
    void watchTree(QObject* object);

    QList<QWidget*> FNodes;
};

} // namespace velmora
