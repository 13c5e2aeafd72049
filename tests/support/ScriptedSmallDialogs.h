#pragma once

#include "core/ui/SmallDialogPrompter.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace velmora::test {

// Answers the small dialogs from a script and records what they were shown.
class ScriptedSmallDialogs : public SmallDialogPrompter {
public:
    struct CheckList {
        QStringList entries;
        QList<bool> checked;
    };

    // Answers of the check-list dialog: the entries to tick (by index), nullopt to cancel.
    std::deque<std::optional<QList<int>>> ticks;
    std::deque<std::optional<QString>> names;

    std::vector<CheckList> checkLists;
    QStringList titles;

    std::optional<QList<bool>> pickFromCheckList(const QStringList& entries, const QList<bool>& checked) override
    {
        checkLists.push_back({entries, checked});
        if (ticks.empty()) {
            ADD_FAILURE() << "no scripted answer for the check list";
            return std::nullopt;
        }
        const std::optional<QList<int>> answer = ticks.front();
        ticks.pop_front();
        if (!answer)
            return std::nullopt;
        QList<bool> result(entries.size(), false);
        for (int index : *answer)
            result[index] = true;
        return result;
    }

    std::optional<QString> askName(const QString& title) override
    {
        titles << title;
        if (names.empty()) {
            ADD_FAILURE() << "no scripted answer for the name prompt";
            return std::nullopt;
        }
        const std::optional<QString> answer = names.front();
        names.pop_front();
        return answer;
    }
};

} // namespace velmora::test
