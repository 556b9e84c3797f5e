#pragma once

#include <cstddef>
#include <string>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Offered once a task whose completion unblocks another has been completed.
struct UnblockingConfirmation {
    // The completed unblocking task; also the confirmation's identity.
    WorkItemID itemID;
    // The task it unblocks.
    WorkItemID blockedItemID;
    std::string taskTitle;
    std::string blockedTitle;

    const WorkItemID& id() const { return itemID; }

    friend bool operator==(const UnblockingConfirmation&, const UnblockingConfirmation&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(itemID, blockedItemID, taskTitle, blockedTitle).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::UnblockingConfirmation);
