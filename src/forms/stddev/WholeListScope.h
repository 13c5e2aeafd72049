#pragma once

#include "forms/stddev/PrintScope.h"

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class TDDSet;

// A list its row limit cut (the limit reached: more rows may follow) read whole for an output.
// While the scope lives the list reads its statement without the limit, in pages, with its
// controls off and its after-scroll handler aside, so the grids on screen keep what they show;
// at its end the list reads its limited statement again and stands on the row it stood on.
// A list the limit did not cut is left as it is.
class WholeListScope {
public:
    // The statement without the limit for a list whose statement is its own text (the older
    // form writes it); empty for a list that writes its SELECT from its properties (eTop).
    using WholeStatement = std::function<QString()>;

    explicit WholeListScope(TDDSet& list, WholeStatement wholeStatement = {});
    ~WholeListScope();
    WholeListScope(const WholeListScope&) = delete;
    WholeListScope& operator=(const WholeListScope&) = delete;

    // Whether the list shows as many rows as its limit allows, so that more may follow, and
    // can be read again (browsing, no changes waiting to be saved).
    static bool isCut(const TDDSet& list);

    bool lifted() const { return m_lifted; }
    // The rows the list showed, and the rows of its whole result.
    int shownRows() const { return m_shown; }
    int wholeRows() const { return m_whole; }

private:
    void reopen(bool whole);

    TDDSet& m_list;
    WholeStatement m_wholeStatement;
    std::optional<PrintScope> m_quiet;
    bool m_lifted = false;
    int m_shown = 0;
    int m_whole = 0;
    int m_recNo = 0;
    QString m_top;
    QString m_statement;
    bool m_paged = false;
    bool m_countInBackground = false;
};

} // namespace velmora
