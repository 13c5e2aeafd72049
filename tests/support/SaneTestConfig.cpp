/*
 * Writes the two configuration files and points SANE_CONFIG_DIR at them, then puts the variable
 * back on destruction.
 */
#include "support/SaneTestConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {

namespace {

// The ASSERT macros return from this helper only, so after a failure the constructor still goes
// on.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(text), text.size());
}

// Created on first use and removed at program exit; a later object overwrites the files in the
// same folder.
const QTemporaryDir& configFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

} // namespace

SaneTestConfig::SaneTestConfig(const QStringList& testConfLines)
{
    // Kept apart from the value because qgetenv gives an empty array both for an unset and for an
    // empty variable.
    m_hadPrevious = qEnvironmentVariableIsSet("SANE_CONFIG_DIR");
    m_previous = qgetenv("SANE_CONFIG_DIR");
    writeText(configFolder().filePath(QStringLiteral("dll.conf")), "test\n");
    // One device unless the lines say otherwise.
    QByteArray conf = "number_of_devices 1\n";
    for (const QString& line : testConfLines)
        conf += line.toUtf8() + '\n';
    writeText(configFolder().filePath(QStringLiteral("test.conf")), conf);
    qputenv("SANE_CONFIG_DIR", configFolder().path().toUtf8());
}

SaneTestConfig::~SaneTestConfig()
{
    if (m_hadPrevious)
        qputenv("SANE_CONFIG_DIR", m_previous);
    else
        qunsetenv("SANE_CONFIG_DIR");
}

} // namespace velmora::test
