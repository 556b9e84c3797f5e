#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Which local project stands for each server workspace, as the account's bindings say;
// where two bindings name one workspace the first in the list wins, as a walk in order
// finds it. Kept with the bindings and made again whenever they are written, so a list of
// many projects finds each row's local project at once instead of walking every binding.
class LocalProjectsByWorkspace {
public:
    LocalProjectsByWorkspace() = default;
    explicit LocalProjectsByWorkspace(const std::vector<SharedWorkspaceProjectBinding>& bindings) {
        byWorkspace_.reserve(bindings.size());
        for (const auto& binding : bindings) byWorkspace_.try_emplace(binding.workspaceID, binding.localProjectID);
    }

    std::optional<ProjectID> find(const UUID& workspaceID) const {
        const auto found = byWorkspace_.find(workspaceID);
        if (found == byWorkspace_.end()) return std::nullopt;
        return found->second;
    }

    friend bool operator==(const LocalProjectsByWorkspace&, const LocalProjectsByWorkspace&) = default;

private:
    std::unordered_map<UUID, ProjectID> byWorkspace_;
};

}  // namespace dovede
