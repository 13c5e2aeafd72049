#pragma once

#include <QtGlobal>

struct sqlite3;

namespace velmora {

// The time limit of one statement on the local file for the life of a scope: SQLite asks the
// handler every few thousand steps, and a true answer interrupts the statement. Measured on the
// program's clock; no limit for a null handle or a limit of 0 seconds or less.
class SqliteDeadline {
public:
    SqliteDeadline(sqlite3* handle, int seconds);
    ~SqliteDeadline();
    SqliteDeadline(const SqliteDeadline&) = delete;
    SqliteDeadline& operator=(const SqliteDeadline&) = delete;
    // Whether the limit passed while the statement ran.
    bool passed() const { return m_passed; }

private:
    static int check(void* self);

    sqlite3* m_handle;
    qint64 m_deadline = 0;
    bool m_passed = false;
};

} // namespace velmora
