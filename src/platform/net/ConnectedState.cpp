#include "platform/net/ConnectedState.h"

#include <QNetworkInformation>

namespace velmora {

ConnectedState QueryConnectedState()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return ConnectedState::Unknown;
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return ConnectedState::Offline;
    case QNetworkInformation::Reachability::Unknown:
        return ConnectedState::Unknown;
    default:
        return ConnectedState::Online;
    }
}

} // namespace velmora
