#pragma once

#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/WorkspaceBillingOwner.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The shared projects of one owner, the signed-in user or one of the user's teams, in the
// order they are listed.
struct WorkspaceOwnerGroup {
    WorkspaceBillingOwner owner;
    std::vector<SharedWorkspace> workspaces;

    // "personal", or the team's id in upper case.
    std::string id() const { return owner.id(); }

    friend bool operator==(const WorkspaceOwnerGroup&, const WorkspaceOwnerGroup&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(owner, workspaces).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceOwnerGroup);
