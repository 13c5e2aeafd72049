/*
 * Decides which prompter answers messages and questions. Two slots are looked up on every call to
 * instance(): the replaceable one first, then the user interface's, and last a silent fallback, so
 * callers always get a usable object. While the program's statics are initialised, a sink is also
 * registered that sends the data layer's plain messages the same way.
 */
#include "core/feedback/Prompter.h"

#include "core/data/PlainMessage.h"
#include "core/feedback/ModalResult.h"

namespace velmora {
namespace {

// Without a user interface: no message is shown, every question is cancelled.
class NoPrompter : public Prompter {
public:
    // Cancel makes a plain Confirm return false, while one with canCancel throws SilentAbort.
    int messageDialog(const MessageDialogRequest&) override { return ModalResult::Cancel; }
    int questionBox(const QString&) override { return ModalResult::Cancel; }
    std::optional<QString> askPassword(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString askOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString askSaveFileName(const QString&, const QString&, const QString&) override { return QString(); }
};

void showThroughPrompter(const QString& text)
{
    MessageDialogRequest request;
    request.kind = MessageKind::Information;
    request.text = text;
    request.originalText = text;
    Prompter::instance().messageDialog(request);
}

// The data layer's notices are shown through the prompter in force.
[[maybe_unused]] const bool plainMessageSinkInstalled = (setPlainMessageSink(&showThroughPrompter), true);

} // namespace

Replaceable<Prompter>& Prompter::replaceable()
{
    // A local static is built on first use, so the slot is ready even for a caller that runs
    // during static initialisation.
    static Replaceable<Prompter> slot;
    return slot;
}

Replaceable<Prompter>& Prompter::userInterface()
{
    static Replaceable<Prompter> slot;
    return slot;
}

Prompter& Prompter::instance()
{
    if (Prompter* installed = replaceable().installed())
        return *installed;
    if (Prompter* dialogs = userInterface().installed())
        return *dialogs;
    static NoPrompter nothing;
    return nothing;
}

} // namespace velmora
