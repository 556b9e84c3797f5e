#pragma once

#include <functional>
#include <optional>

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Away tab reads and starts: the changes to listen to, the time-away store (its
// load state, the declarations soonest first, today, and its refresh, save and removal),
// the tasks those run in (they outlive the tab), and the signed-in user.
struct AwayTabStores {
    WorkspaceStoreNotifications notifications;
    TimeAwayStore& timeAway;
    TaskScope& tasks;
    // None while signed out.
    std::function<std::optional<UUID>()> signedInUser;

    // Time away, and the clock, zone and account "today" and the list are read by.
    static WorkspaceStoreFieldSet fields() {
        WorkspaceStoreFieldSet set = TimeAwayStore::fields();
        for (auto field : {WorkspaceStoreField::projectionNow, WorkspaceStoreField::projectionTimeZone,
                           WorkspaceStoreField::loadedAccountEmail}) {
            set.insert(field);
        }
        return set;
    }
};

}  // namespace dovede::app
