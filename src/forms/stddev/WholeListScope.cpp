#include "forms/stddev/WholeListScope.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "forms/stddev/ListQuery.h"

#include <algorithm>

namespace velmora {

bool WholeListScope::isCut(const TDDSet& list)
{
    bool number = false;
    const int limit = list.eTop.trimmed().toInt(&number);
    // A list holding changes not yet saved is never read again behind the user's back.
    return number && limit > 0 && list.isActive() && list.isBrowsing() && !list.HasChanges()
           && list.recordCount() >= limit;
}

WholeListScope::WholeListScope(TDDSet& list, WholeStatement wholeStatement)
    : m_list(list)
    , m_wholeStatement(std::move(wholeStatement))
{
    m_shown = m_whole = list.isActive() ? list.recordCount() : 0;
    if (!isCut(list))
        return;
    m_recNo = list.recNo();
    m_top = list.eTop;
    m_statement = list.commandText();
    m_paged = list.isPaged();
    m_countInBackground = list.countsInBackground();
    m_quiet.emplace(&list, std::initializer_list<DataSet*>{});
    m_lifted = true;
    try {
        reopen(true);
    } catch (...) {
        guarded([this] { reopen(false); });
        m_lifted = false;
        throw;
    }
    m_whole = list.recordCount();
}

WholeListScope::~WholeListScope()
{
    if (!m_lifted)
        return;
    // A failure is told; the list then stays as the whole result until it is read again.
    guarded([this] {
        reopen(false);
        if (m_recNo > 0 && m_list.recordCount() > 0)
            m_list.setRecNo(std::min(m_recNo, m_list.recordCount()));
    });
}

void WholeListScope::reopen(bool whole)
{
    // The whole result in pages: a count and the first page, the rest as it is read.
    m_list.setPaged(whole || m_paged);
    m_list.setCountInBackground(!whole && m_countInBackground);
    if (m_wholeStatement) {
        ListQuery::reopenWith(m_list, whole ? m_wholeStatement() : m_statement);
        m_list.eTop = whole ? QString() : m_top;
        return;
    }
    m_list.eTop = whole ? QString() : m_top;
    m_list.close();
    m_list.open();
}

} // namespace velmora
