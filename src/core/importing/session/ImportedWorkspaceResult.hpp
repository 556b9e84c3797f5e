#pragma once

#include <cstdint>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the server created for one destination.
struct ImportedWorkspaceResult {
    // The key of the destination's receipt.
    UUID clientImportID;
    UUID workspaceID;
    UUID projectID;
    std::int64_t importedTaskCount = 0;

    friend bool operator==(const ImportedWorkspaceResult&, const ImportedWorkspaceResult&) = default;
};

}  // namespace dovede
