#pragma once

#include <vector>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The accounts a workspace's server events name that its member listing lacks. The listing
// may simply be older than their joining, so they count as members until a listing read
// after them says otherwise. The sync status's own store answers it. Main thread only.
class UnlistedMembersNoting {
public:
    virtual ~UnlistedMembersNoting() = default;

    // Notes those of `actors` the workspace's listing names neither as members nor as its
    // owner; answers whether one was new.
    virtual bool noteWorkspaceEventActors(const UUID& workspaceID, const std::vector<UUID>& actors) = 0;
};

}  // namespace dovede
