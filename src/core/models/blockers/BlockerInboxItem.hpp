#pragma once

#include <cstddef>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A blocker that awaits the viewer, with the task it holds back.
struct BlockerInboxItem {
    // The blocked task; also the item's identity.
    WorkItemID id;
    Blocker blocker;

    friend bool operator==(const BlockerInboxItem&, const BlockerInboxItem&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, blocker).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerInboxItem);
