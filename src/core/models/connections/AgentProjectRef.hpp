#pragma once

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Names one shared project in the agent-reporting calls: its server workspace and its
// server project.
struct AgentProjectRef {
    UUID workspaceID;
    UUID projectID;

    static AgentProjectRef of(const SharedWorkspaceProjectBinding& binding) {
        return AgentProjectRef{binding.workspaceID, binding.serverProjectID};
    }

    friend bool operator==(const AgentProjectRef&, const AgentProjectRef&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(workspaceID, projectID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentProjectRef);
