/*
 * Turns an exception pointer into at most one error message: the pointer is rethrown, the catch
 * clauses sort it by type, and the text goes to the prompter in force. The first matching clause
 * wins, so the narrower types must stand before std::exception.
 */
#include "core/feedback/ErrorHandler.h"

#include "core/feedback/Prompter.h"
#include "platform/Errors.h"

#include <QString>
#include <QtGlobal>

namespace velmora {

namespace {

void showError(const QString& text) noexcept
{
    // The function is noexcept, so an exception leaving the prompter would end the process; the
    // text goes to Qt's log instead.
    try {
        MessageDialogRequest request;
        request.kind = MessageKind::Error;
        request.text = text;
        request.originalText = text;
        // The prompter is called directly because ShowError would throw SilentAbort once the
        // dialog is closed.
        Prompter::instance().messageDialog(request);
    } catch (...) {
        qWarning("velmora: an error could not be shown: %s", qUtf8Printable(text));
    }
}

} // namespace

void handleException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        // the action was ended on purpose; whatever it had to say was shown already
    } catch (const AppError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

} // namespace velmora
