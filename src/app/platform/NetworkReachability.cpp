#include "app/platform/NetworkReachability.hpp"

#include <QNetworkInformation>

#include "core/projections/shell/NotifyingIndicatorPresentation.hpp"

namespace dovede::app {

namespace {

// A connected network counts as a usable path even when the wider internet is not
// confirmed; an unknown state is no report at all.
std::optional<NetworkPathStatus> pathStatus(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
        case QNetworkInformation::Reachability::Unknown: return std::nullopt;
        case QNetworkInformation::Reachability::Disconnected: return NetworkPathStatus::unsatisfied;
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
        case QNetworkInformation::Reachability::Online: return NetworkPathStatus::satisfied;
    }
    return std::nullopt;
}

}  // namespace

NetworkReachability::NetworkReachability(QObject* parent) : QObject(parent) {}

NetworkReachability& NetworkReachability::shared() {
    static NetworkReachability* instance = [] {
        auto* made = new NetworkReachability;
        made->followPlatform();
        return made;
    }();
    return *instance;
}

void NetworkReachability::followPlatform() {
    if (!QNetworkInformation::loadDefaultBackend()) return;
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information) return;
    // The backend's signal is delivered on the main thread, where the flag lives.
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (auto status = pathStatus(reachability)) receive(*status);
            });
    if (auto status = pathStatus(information->reachability())) receive(*status);
}

void NetworkReachability::receive(NetworkPathStatus status) {
    isOnline_ = NotifyingIndicatorPresentation::isOnline(status);
    Q_EMIT reported(isOnline_);
}

}  // namespace dovede::app
