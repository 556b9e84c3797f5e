#pragma once

#include <expected>
#include <string>

#include "core/models/sharing/WorkspaceImportAPIError.hpp"
#include "core/services/importing/EncodedWorkspaceImportRequest.hpp"
#include "core/services/importing/WorkspaceImportResultV1.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's imports: sending one, and asking after one by the identifier the
// client gave it. Each failure says how sure it is that nothing was created.
//
// Main thread only; the access token comes last.
class WorkspaceImportsClienting {
public:
    using ImportResult = Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>>;

    virtual ~WorkspaceImportsClienting() = default;

    virtual ImportResult createWorkspaceImport(EncodedWorkspaceImportRequest request, std::string accessToken) = 0;
    virtual ImportResult getWorkspaceImport(UUID clientImportID, std::string accessToken) = 0;
};

}  // namespace dovede
