#include "core/util/ProgramIdentity.h"

#include "core/feedback/Prompter.h"
#include "platform/MachineIdentity.h"

#include <QStringList>
#include <QUuid>

namespace velmora {

QString NewGuidText()
{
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
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patterns = i + 1 < parts.size()
            ? parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed()
            : QString();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // Qt reads the patterns from the description's closing parentheses.
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        if (!patterns.isEmpty() && !description.endsWith(shown))
            description += (description.isEmpty() ? QString() : QStringLiteral(" ")) + shown;
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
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
