/*
 * Turns three macros of the deployment header into strings; each must be a string literal, since
 * QStringLiteral accepts nothing else.
 */
#include "core/net/UpdateServer.h"

#include <velmora/DeploymentValues.h>

namespace velmora {

QString UpdateServerDefaultHost()
{
    return QStringLiteral(VELMORA_UPDATE_FTP_HOST_VALUE);
}

QString UpdateServerDefaultUser()
{
    return QStringLiteral(VELMORA_UPDATE_FTP_USER_VALUE);
}

QString UpdateServerPassword()
{
    return QStringLiteral(VELMORA_UPDATE_FTP_PASSWORD_VALUE);
}

} // namespace velmora
