/*
 * Fixes a deadline when constructed and has SQLite's progress handler compare the clock with it
 * until the destructor removes the handler.
 */
#include "core/data/SqliteDeadline.h"

#include "platform/Clock.h"

#include <sqlite3.h>

namespace velmora {

SqliteDeadline::SqliteDeadline(sqlite3* handle, int seconds) : m_handle(seconds > 0 ? handle : nullptr)
{
    if (!m_handle)
        return;
    m_deadline = Clock::instance().tickMs() + qint64(seconds) * 1000;
    sqlite3_progress_handler(m_handle, 1000, &SqliteDeadline::check, this);
}

SqliteDeadline::~SqliteDeadline()
{
    if (m_handle)
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
}

int SqliteDeadline::check(void* self)
{
    auto* deadline = static_cast<SqliteDeadline*>(self);
    // Once set, m_passed stays set, so passed() still tells the caller why the statement stopped.
    deadline->m_passed = deadline->m_passed || Clock::instance().tickMs() >= deadline->m_deadline;
    return deadline->m_passed ? 1 : 0;
}

} // namespace velmora
