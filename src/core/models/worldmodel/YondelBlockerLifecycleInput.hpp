#pragma once

#include <string>

#include "core/models/worldmodel/YondelBlockerLifecycleEvent.hpp"
#include "core/models/worldmodel/YondelCanonicalUUID.hpp"

namespace dovede {

// A step of a task's blocker episode. `matchesActiveEpisode` is set by the caller from
// what it verified.
struct YondelBlockerLifecycleInput {
    std::string inputKind = "blocker_lifecycle";
    YondelBlockerLifecycleEvent eventKind = YondelBlockerLifecycleEvent::open;
    YondelCanonicalUUID taskID;
    YondelCanonicalUUID blockerEpisodeID;
    YondelCanonicalUUID blockerRelationID;
    bool matchesActiveEpisode = false;

    friend bool operator==(const YondelBlockerLifecycleInput&, const YondelBlockerLifecycleInput&) = default;
};

}  // namespace dovede
