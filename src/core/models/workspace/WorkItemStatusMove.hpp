#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The status change a command makes to one work item: its status in the snapshot and
// the status the command gives it (the two may be equal for a plain move).
struct WorkItemStatusMove {
    WorkItemID itemID;
    WorkStatus currentStatus = WorkStatus::backlog;
    WorkStatus targetStatus = WorkStatus::backlog;

    friend bool operator==(const WorkItemStatusMove&, const WorkItemStatusMove&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(itemID, currentStatus, targetStatus).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkItemStatusMove);
