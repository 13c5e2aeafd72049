/*
 * Supplies identifying texts for the running program, computer and user, and asks for file names.
 * The machine details come from MachineIdentity, and the prompts go through the shared Prompter
 * after their filter has been converted to Qt's form.
 */
#include "core/util/ProgramIdentity.h"

#include "core/feedback/FileDialogFilter.h"
#include "core/feedback/Prompter.h"
#include "platform/MachineIdentity.h"

#include <QStringList>
#include <QUuid>

namespace velmora {

QString NewGuidText()
{
    // QUuid writes its hexadecimal digits in lower case, hence the conversion.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH)
        .arg(VELMORA_VERSION_BUILD + 0); // an empty fourth number counts as 0
}

QString LocalComputerName()
{
    return MachineIdentity::computerName();
}

QString WindowsUserName()
{
    const QString name = MachineIdentity::userName();
    // Callers get a non-empty label even when the user name cannot be read.
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString QtFileFilter(const QString& filter)
{
    return qtFileDialogFilter(filter);
}

QString AskSaveFileName(const QString& filter, const QString& title)
{
    return Prompter::instance().askSaveFileName(title, QString(), QtFileFilter(filter));
}

QString AskOpenFileName(const QString& filter, const QString& title)
{
    return Prompter::instance().askOpenFileName(title, QString(), QtFileFilter(filter));
}

} // namespace velmora
