#pragma once

#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One blocked task read from the snapshot alone: no score, no rank, only who it waits on
// and since when.
struct MomentumFactualTaskRow {
    WorkItemID id;
    std::string title;
    std::optional<BlockerKind> blockerKind;
    std::optional<PersonID> waitingOnPersonID;
    std::optional<std::string> waitingOnName;
    std::optional<Instant> waitingSince;
    bool hasVisibleTask = false;
    // No usable title was found, so the title is the private-task placeholder.
    bool isPlaceholder = false;

    friend bool operator==(const MomentumFactualTaskRow&, const MomentumFactualTaskRow&) = default;
};

}  // namespace dovede
