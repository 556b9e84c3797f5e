#pragma once

#include <memory>
#include <string>

#include "core/models/sharing/WorkspaceImportOperation.hpp"
#include "core/services/http/HTTPRequest.hpp"
#include "core/services/workspaceapi/WorkspaceImportsClienting.hpp"

namespace dovede {

class SharedWorkspaceRequests;

// The workspace server's imports over HTTP, through the requests it shares with the other
// areas. Their answers outside 2xx are read by the import family's rules.
class WorkspaceImportsClient : public virtual WorkspaceImportsClienting {
public:
    explicit WorkspaceImportsClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    ImportResult createWorkspaceImport(EncodedWorkspaceImportRequest request, std::string accessToken) override;
    ImportResult getWorkspaceImport(UUID clientImportID, std::string accessToken) override;

private:
    ImportResult sendImportRequest(HTTPRequest request, WorkspaceImportOperation operation);

    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
