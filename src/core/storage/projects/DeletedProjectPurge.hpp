#pragma once

#include <vector>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"

namespace dovede {

// The outcome of purging expired deleted projects.
struct DeletedProjectPurge {
    // The catalog after the purge.
    WorkspaceProjectCatalog catalog;
    // The projects taken out of the catalog, in catalog order.
    std::vector<ProjectID> purged;
    // Purged projects whose folder could not be removed.
    std::vector<ProjectID> leftoverFolders;

    friend bool operator==(const DeletedProjectPurge&, const DeletedProjectPurge&) = default;
};

}  // namespace dovede
