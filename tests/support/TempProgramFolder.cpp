/*
 * Redirects VELMORA_HOME to a temporary folder, puts the earlier value back at the end, and reads
 * and writes files below that folder.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace velmora::test {

TempProgramFolder::TempProgramFolder()
{
    // qgetenv() gives an empty array both for an unset and for an empty variable, so this flag is
    // what lets the destructor tell the two apart.
    m_hadPrevious = qEnvironmentVariableIsSet("VELMORA_HOME");
    m_previous = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", m_dir.path().toLocal8Bit());
}

TempProgramFolder::~TempProgramFolder()
{
    if (m_hadPrevious)
        qputenv("VELMORA_HOME", m_previous);
    else
        qunsetenv("VELMORA_HOME");
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    // A short write throws too, so a test never runs on a truncated file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + full.toStdString());
}

QByteArray TempProgramFolder::readFile(const QString& relative) const
{
    QFile f(filePath(relative));
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace velmora::test
