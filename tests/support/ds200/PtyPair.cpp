/*
 * Builds a connected terminal pair in dependent steps: the slave can be opened only after grantpt
 * and unlockpt, and its line settings are made through that open descriptor. A step that fails
 * before then closes the master itself, because no destructor runs for a constructor that throws.
 */
#include "support/ds200/PtyPair.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace velmora::test {
namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("pseudo-terminal: ") + what + ": " + std::strerror(errno));
}

} // namespace

PtyPair::PtyPair()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        fail("grantpt/unlockpt");
    }
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        fail("ptsname_r");
    }
    m_slavePath = QString::fromLocal8Bit(name);

    m_slaveHolder = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slaveHolder < 0) {
        ::close(m_master);
        fail("open slave");
    }
    termios tio{};
    // The settings belong to the terminal, not to this descriptor, so a later open of the slave
    // path finds them too. Raw mode stops echo and CR/LF translation.
    if (tcgetattr(m_slaveHolder, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tcsetattr(m_slaveHolder, TCSANOW, &tio);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

void PtyPair::hangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    // With -1 stored, neither a second hangUp() nor the destructor closes the descriptor number
    // again.
    m_master = -1;
}

PtyPair::~PtyPair()
{
    if (m_slaveHolder >= 0)
        ::close(m_slaveHolder);
    if (m_master >= 0)
        ::close(m_master);
}

} // namespace velmora::test
