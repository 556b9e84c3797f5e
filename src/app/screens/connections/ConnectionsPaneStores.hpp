#pragma once

#include <functional>
#include <string>

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {
class ConnectionsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Connections pane reads and starts: the connections and their changes, the
// store's tasks the list read and the disconnect run in, whether someone is signed in, and
// the clock, zone and locale the detail is told in.
struct ConnectionsPaneStores {
    WorkspaceStoreNotifications notifications;
    ConnectionsStore& connections;
    TaskScope& tasks;
    std::function<bool()> isSignedIn;
    std::function<Instant()> now;
    std::function<const TimeZone&()> timeZone;
    std::function<std::string()> locale;
};

}  // namespace dovede::app
