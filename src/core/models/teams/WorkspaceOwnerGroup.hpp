#pragma once

#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/WorkspaceBillingOwner.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The shared projects of one owner, the signed-in user or one of the user's teams, in the
// order they are listed; or the projects other people own personally and share with the
// user, which are never the user's own.
struct WorkspaceOwnerGroup {
    WorkspaceBillingOwner owner;
    std::vector<SharedWorkspace> workspaces;
    // Owned personally by someone else: the user is a member, not the owner.
    bool isSharedWithViewer = false;

    // "personal", "shared" for other people's projects, or the team's id in upper case.
    std::string id() const { return isSharedWithViewer ? std::string("shared") : owner.id(); }

    friend bool operator==(const WorkspaceOwnerGroup&, const WorkspaceOwnerGroup&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(owner, workspaces, isSharedWithViewer).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceOwnerGroup);
