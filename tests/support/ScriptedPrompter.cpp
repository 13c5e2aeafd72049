/*
 * Answers prompts from three queues and keeps a record of each one. Every prompt is recorded
 * before its answer is taken, so it is listed even when the queue has run dry. Confirmations and
 * question boxes share one queue, passwords and texts another, open and save choices the third, so
 * answers must be queued in the order the prompts appear.
 */
#include "support/ScriptedPrompter.h"

#include "core/feedback/ModalResult.h"

#include <gtest/gtest.h>
#include <utility>

namespace velmora::test {

namespace {

// Takes the next answer, or reports the prompt that had none and returns the fallback. ADD_FAILURE
// does not stop the test, so the code under test carries on as if the user had cancelled.
template <class T>
T takeFront(std::deque<T>& queue, const QString& prompt, T whenEmpty)
{
    if (queue.empty()) {
        ADD_FAILURE() << "no scripted answer for: " << prompt.toStdString();
        return whenEmpty;
    }
    // Swapped out rather than moved into a new local: at -O3 the compiler took that local of an
    // optional text for uninitialised.
    std::swap(whenEmpty, queue.front());
    // After the swap the front element holds the fallback, and this discards it.
    queue.pop_front();
    return whenEmpty;
}

} // namespace

int ScriptedPrompter::messageDialog(const MessageDialogRequest& request)
{
    dialogs.push_back(request);
    // Only a confirmation uses up an answer, so plain messages need no entry in results.
    if (request.kind != MessageKind::Confirm)
        return ModalResult::Ok;
    return takeFront(results, request.text, ModalResult::Cancel);
}

int ScriptedPrompter::questionBox(const QString& text)
{
    asked.push_back({QStringLiteral("questionBox"), QString(), text, QString()});
    return takeFront(results, text, ModalResult::Cancel);
}

std::optional<QString> ScriptedPrompter::askPassword(const QString& caption, const QString& prompt)
{
    asked.push_back({QStringLiteral("password"), caption, prompt, QString()});
    return takeFront(texts, prompt, std::optional<QString>());
}

// The default text is neither recorded nor returned; an answer equal to it must be scripted.
std::optional<QString> ScriptedPrompter::askText(const QString& caption, const QString& prompt, const QString&)
{
    asked.push_back({QStringLiteral("text"), caption, prompt, QString()});
    return takeFront(texts, prompt, std::optional<QString>());
}

QString ScriptedPrompter::askOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // For file choices the prompt field holds the start folder.
    asked.push_back({QStringLiteral("openFile"), caption, folder, filter});
    return takeFront(fileNames, caption, QString());
}

QString ScriptedPrompter::askSaveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    asked.push_back({QStringLiteral("saveFile"), caption, folder, filter});
    return takeFront(fileNames, caption, QString());
}

QStringList ScriptedPrompter::shownTexts() const
{
    QStringList shown;
    for (const MessageDialogRequest& dialog : dialogs)
        shown << dialog.text;
    return shown;
}

QStringList ScriptedPrompter::shownTexts(MessageKind kind) const
{
    QStringList shown;
    for (const MessageDialogRequest& dialog : dialogs) {
        if (dialog.kind == kind)
            shown << dialog.text;
    }
    return shown;
}

} // namespace velmora::test
