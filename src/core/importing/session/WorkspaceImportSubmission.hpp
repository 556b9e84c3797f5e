#pragma once

#include <cstdint>

#include "core/importing/ImportAttemptID.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"

namespace dovede {

// One destination's request, to be posted once its recovery receipt is saved.
struct WorkspaceImportSubmission {
    std::int64_t destinationIndex = 0;
    ImportAttemptID attemptID;
    BoundedWorkspaceImportRequest request;

    friend bool operator==(const WorkspaceImportSubmission&, const WorkspaceImportSubmission&) = default;
};

}  // namespace dovede
