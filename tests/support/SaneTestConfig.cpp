#include "support/SaneTestConfig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velmora::test {

namespace {

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(text), text.size());
}

} // namespace

SaneTestConfig::SaneTestConfig(const QStringList& testConfLines)
{
    m_hadPrevious = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
    m_previous = qgetenv("SANE_CONFIG_DIR");
    writeText(m_dir.filePath(QStringLiteral("dll.conf")), "test\n");
    // One device unless the lines say otherwise.
    QByteArray conf = "number_of_devices 1\n";
    for (const QString& line : testConfLines)
        conf += line.toUtf8() + '\n';
    writeText(m_dir.filePath(QStringLiteral("test.conf")), conf);
    qputenv("SANE_CONFIG_DIR", m_dir.path().toUtf8());
}

SaneTestConfig::~SaneTestConfig()
{
    if (m_hadPrevious)
        qputenv("SANE_CONFIG_DIR", m_previous);
    else
        qunsetenv("SANE_CONFIG_DIR");
}

} // namespace velmora::test
