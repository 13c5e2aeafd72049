/*
 * Reads the workstation's network name and two settings-based values, and stamps the audit user on
 * a connection. The functions share no state of their own; settings come through settingsSeams().
 */
#include "core/datamodule/DataModuleIdentity.h"

#include "core/data/TVelmoraDB.h"
#include "core/settings/SettingsSeams.h"
#include "platform/Errors.h"

#include <QHostAddress>
#include <QHostInfo>

namespace velmora {

bool GetHostNameAndAddress(QString& hostName, QString& address, QString& error)
{
    address.clear();
    const QString name = QHostInfo::localHostName();
    if (name.isEmpty()) {
        error = QStringLiteral("Bilgisayarın ağ adı okunamadı.");
        return false;
    }
    hostName = name;
    // This lookup blocks until the name is resolved or fails. A failed lookup has no addresses, so
    // the loop leaves address empty.
    const QHostInfo info = QHostInfo::fromName(name);
    for (const QHostAddress& candidate : info.addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate.toString();
            break;
        }
    }
    return true;
}

void SetAuditUser(TVelmoraDB& connection, const QString& user, const QString& userId, const QString& hostName)
{
    const QString active
        = settingsSeams().getConfig(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"));
    if (active != QLatin1String("1"))
        return;
    connection.eUserCode = user + QStringLiteral(" (") + hostName + QLatin1Char(')');
    // A blank userId leaves eUserID as it was; only the user code has changed by then.
    if (userId.trimmed().isEmpty())
        return;
    bool ok = false;
    const int id = userId.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(userId));
    connection.eUserID = id;
}

QString HotelName()
{
    return QString();
}

int LoadEFaturaMode()
{
    // The older switch serves as the default of the mode: with "1" stored here and no mode entry,
    // the result is 1, while a stored mode of "2" wins and gives 2.
    const QString integrator = settingsSeams().getConfig(QStringLiteral("EFaturaEnt"),
                                                         QStringLiteral("Entegrator Kullaniliyor"), QStringLiteral("0"));
    const QString mode = settingsSeams().getConfig(
        QStringLiteral("EFatura"), QStringLiteral("EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)"),
        integrator);
    return mode.trimmed().toInt();
}

} // namespace velmora
