#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace velmora::test {

// Files are opened as another user while the object lives, so a file kept from that user
// cannot be read even where the test runs as root: file access follows the calling thread's
// file-system user. A test that is not root is that other user already for files it made
// unreadable to itself.
class AsOtherUser {
public:
    AsOtherUser() : m_previous(::geteuid() == 0 ? ::setfsuid(65534) : -1) {}
    ~AsOtherUser()
    {
        if (m_previous >= 0)
            ::setfsuid(static_cast<uid_t>(m_previous));
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;

private:
    int m_previous;
};

} // namespace velmora::test
