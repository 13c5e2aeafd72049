/*
 * Shows and ends the wait cursor, overlay and form, logging standard exceptions instead of passing
 * them on. No state is kept here: the cursor stack belongs to QApplication, the overlay to
 * TFLoadingForm, and the form is searched for on each call. CloseWaitForm ends in StopWait, so
 * closing the form also ends the cursor and one overlay level.
 */
#include "core/ui/WaitDisplay.h"

#include "core/logs/ErrorLog.h"

#include "core/i18n/Translate.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TFBekle.h"
#include "core/ui/TFLoadingForm.h"

#include <QApplication>
#include <QLabel>

namespace velmora {

namespace {

// Searching the top-level windows avoids a stored pointer that could outlive the form. Forms
// marked as freed still exist until their queued deletion and must not be reused.
TFBekle* waitForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TFBekle*>(widget); form && form->objectName() == QLatin1String("FBekle")
            && !FormRegistry::isFreed(form))
            return form;
    }
    return nullptr;
}

} // namespace

void StartWait(const QString& /*text*/)
{
    try {
        // One wait cursor, however often it is asked for, as the screen has one cursor.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

void StopWait()
{
    try {
        // Empties the whole cursor stack, so an inner StopWait also ends the wait cursor of an
        // outer one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        TFLoadingForm::CloseWait();
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

void ShowWaitForm(const QString& text)
{
    try {
        TFBekle* form = waitForm();
        if (!form)
            form = new TFBekle;
        form->show();
        form->Lmsg->setText(Translate(text));
        // Paints at once; a queued update would wait for the event loop, which the caller's work
        // may be blocking.
        form->repaint();
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

void SetWaitText(const QString& text)
{
    try {
        if (TFBekle* form = waitForm()) {
            form->Lmsg->setText(text);
            form->repaint();
        }
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

void CloseWaitForm()
{
    try {
        delete waitForm();
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
    // Outside the try, so the cursor is restored even after a logged failure.
    StopWait();
}

WaitOverlayScope::WaitOverlayScope(const QString& text)
{
    try {
        // As the exception stays inside, the object counts as constructed and its destructor still
        // calls CloseWait.
        TFLoadingForm::ShowWait(text, true);
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

WaitOverlayScope::~WaitOverlayScope()
{
    try {
        TFLoadingForm::CloseWait();
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
}

} // namespace velmora
