#include "platform/net/ConnectedState.h"

#include <QNetworkInformation>

namespace velmora {

ConnectedState QueryConnectedState()
{
    // Loaded once: where no backend is available, asking again would only try again.
    static const bool loaded = QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!loaded || !QNetworkInformation::instance())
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
