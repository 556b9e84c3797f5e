#pragma once

#include <cstdint>

namespace dovede {

// An advisory look at the owned-workspace limit before an import, from the last loaded
// workspace list; the server decides when each destination is sent.
struct WorkspaceImportQuotaPreview {
    std::int64_t requestedProjects = 0;
    // Never negative.
    std::int64_t lastKnownRemaining = 0;
    std::int64_t maximumOwnedWorkspaces = 0;

    bool appearsWithinQuota() const { return lastKnownRemaining >= requestedProjects; }

    friend bool operator==(const WorkspaceImportQuotaPreview&, const WorkspaceImportQuotaPreview&) = default;
};

}  // namespace dovede
