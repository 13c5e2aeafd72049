#pragma once

#include <QString>

namespace velmora::test {

// A pseudo-terminal pair in raw mode. The stand-in for the exchange works on the master;
// the program opens the slave device as its COM port. A slave descriptor is held open
// for the pair's life, so the master never sees a hang-up while the program reconnects.
class PtyPair {
public:
    PtyPair(); // throws std::runtime_error
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int masterFd() const { return m_master; }
    // Closes the master, as a line that goes away: the program's reads of the slave fail.
    // The stand-in on it must be stopped first.
    void hangUp();
    const QString& slavePath() const { return m_slavePath; }

private:
    int m_master = -1;
    int m_slaveHolder = -1;
    QString m_slavePath;
};

} // namespace velmora::test
