#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/projections/timeaway/AvailabilityDraft.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Away tab reads and starts of the store's time away (the shell hands it the
// time-away store's members): the changes to listen to, the tasks its saves, removals and
// refreshes run in (they outlive the tab), the signed-in user, the load state, the
// declarations soonest first, today, and the three operations.
struct AwayTabStores {
    WorkspaceStoreNotifications notifications;
    TaskScope& tasks;
    std::function<std::optional<UUID>()> activeAuthUserID;
    std::function<AvailabilityLoadState()> loadState;
    std::function<std::vector<PersonAvailabilityDeclaration>()> declarations;
    std::function<CalendarDay()> today;
    std::function<Task<void>()> refresh;
    std::function<Task<std::optional<std::string>>(AvailabilityDraft)> save;
    std::function<Task<std::optional<std::string>>(UUID)> remove;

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
