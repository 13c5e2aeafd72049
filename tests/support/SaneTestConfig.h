#pragma once

#include <QStringList>

namespace velmora::test {

// SANE's "test" backend as the only scanning device library: a private configuration folder
// whose "dll.conf" names "test", with the given lines in "test.conf", in force through
// SANE_CONFIG_DIR while the object lives. Create it before the SANE backend starts. The folder
// is one for the whole test program: the library keeps the configuration path it first read.
class SaneTestConfig {
public:
    explicit SaneTestConfig(const QStringList& testConfLines = {});
    ~SaneTestConfig();
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace velmora::test
