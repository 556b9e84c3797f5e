#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {
class HeadsUpStore;
}  // namespace dovede

namespace dovede::app {

// What the Meetings section reads: the open project's meetings, the zone and locale their
// starts are told in, and the governed momentum projection that may keep it closed (none
// when not given).
struct MeetingsStores {
    WorkspaceStoreNotifications notifications;
    const HeadsUpStore& headsUp;
    std::function<TimeZone()> zone;
    std::function<std::string()> locale;
    std::function<std::optional<MomentumGovernedProjection>()> governedMomentum = {};

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::meetings(); }
};

}  // namespace dovede::app
