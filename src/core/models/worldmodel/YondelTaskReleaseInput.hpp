#pragma once

#include <string>

#include "core/models/worldmodel/YondelCanonicalUUID.hpp"
#include "core/models/worldmodel/YondelTaskReleaseEvent.hpp"

namespace dovede {

// A task released from its wait when its blocker episode closed.
struct YondelTaskReleaseInput {
    std::string inputKind = "task_release";
    YondelTaskReleaseEvent eventKind = YondelTaskReleaseEvent::taskWaitReleased;
    YondelCanonicalUUID taskID;
    YondelCanonicalUUID blockerEpisodeID;
    YondelCanonicalUUID blockerRelationID;
    bool sourceSemanticAvailable = false;

    friend bool operator==(const YondelTaskReleaseInput&, const YondelTaskReleaseInput&) = default;
};

}  // namespace dovede
