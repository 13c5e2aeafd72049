/*
 * Finds the computer and user names by trying sources in order: the override kept in a
 * function-local static, then an environment variable, then the system. An empty string at one
 * step passes on to the next.
 */
#include "platform/MachineIdentity.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace velmora::MachineIdentity {
namespace {

QString& computerNameOverride()
{
    static QString name;
    return name;
}

QString& userNameOverride()
{
    static QString name;
    return name;
}

} // namespace

QString computerName()
{
    QString name = computerNameOverride();
    if (name.isEmpty())
        name = qEnvironmentVariable("VELMORA_COMPUTER_NAME");
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    // Overrides are upper-cased too: "pc1" set by a test reads back as "PC1".
    return name.toUpper(); // as Windows reports the computer name
}

QString userName()
{
    if (!userNameOverride().isEmpty())
        return userNameOverride();
    const QString fromEnvironment = qEnvironmentVariable("VELMORA_USER_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The effective user counts here; an id without a passwd entry is returned as its number.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(geteuid());
}

void setComputerNameOverride(const QString& name)
{
    computerNameOverride() = name;
}

void setUserNameOverride(const QString& name)
{
    userNameOverride() = name;
}

} // namespace velmora::MachineIdentity
