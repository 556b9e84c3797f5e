#pragma once

#include <utility>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/sync/SharedAccountScope.hpp"

namespace dovede {

struct SharedSyncPorts;

// Shared work on one project: the account scope and the project's binding as it was.
struct SharedWorkScope {
    // Not an aggregate: the compiler mishandles aggregate temporaries in coroutine frames.
    SharedWorkScope() = default;
    SharedWorkScope(SharedAccountScope account, SharedWorkspaceProjectBinding binding)
        : account(std::move(account)), binding(std::move(binding)) {}

    SharedAccountScope account;
    SharedWorkspaceProjectBinding binding;

    static SharedWorkScope capture(const SharedSyncPorts& store, SharedWorkspaceProjectBinding binding);
    // The account scope still holds and the open project is still the same project.
    bool holds(const SharedSyncPorts& store) const;
};

}  // namespace dovede
