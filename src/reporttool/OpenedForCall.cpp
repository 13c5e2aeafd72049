/*
 * Ties an open connection to an object's lifetime; as only the opener closes it, nested uses are
 * possible.
 */
#include "reporttool/OpenedForCall.h"

#include "core/data/TVelmoraDB.h"

namespace velmora {

OpenedForCall::OpenedForCall(TVelmoraDB* db) : m_db(db)
{
    if (m_db && !m_db->connected()) {
        m_db->open();
        m_opened = true;
    }
}

OpenedForCall::~OpenedForCall()
{
    if (m_opened)
        m_db->close();
}

} // namespace velmora
