#pragma once

#include <functional>
#include <optional>

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
class TimeAwayStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Away tab reads and starts: the time-away store and its changes, the store's
// tasks its saves, removals and refreshes run in (they outlive the tab), and the signed-in
// account's user id.
struct AwayTabStores {
    WorkspaceStoreNotifications notifications;
    TimeAwayStore& timeAway;
    TaskScope& tasks;
    std::function<std::optional<UUID>()> activeAuthUserID;
};

}  // namespace dovede::app
