#pragma once

#include <cstdint>
#include <vector>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The accounts a workspace's server events name that its member listing lacks. The listing
// may simply be older than their joining, so they count as members until a listing read
// after them says otherwise. The sync status's own store answers it. Main thread only.
// An account a server event names, and where that event stands in its project's log.
struct WorkspaceEventActor {
    UUID userID;
    std::int64_t serverSequence = 0;
    friend bool operator==(const WorkspaceEventActor&, const WorkspaceEventActor&) = default;
};

class UnlistedMembersNoting {
public:
    virtual ~UnlistedMembersNoting() = default;

    // Notes those of `actors` the workspace's listing names neither as members nor as its
    // owner, of events of the project (by its server id) that came after the listing was
    // read; answers whether one was new. An event the listing's count of the project's log
    // already covered was there when it was read: an account it names that the listing
    // leaves out had left by then.
    virtual bool noteWorkspaceEventActors(const UUID& workspaceID, const UUID& serverProjectID,
                                          const std::vector<WorkspaceEventActor>& actors) = 0;
};

}  // namespace dovede
