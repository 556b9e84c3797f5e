/*
 * Fetches a project's momentum with a single GET through the shared request object. The optional
 * moment travels in the path, so the request has no body, and the reply is decoded into the facade
 * response by `send`.
 */
#include "core/services/workspaceapi/MomentumClient.hpp"

#include "core/models/momentum/server/DovedeMomentumFacadeResponseJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {

MomentumClient::MomentumClient(std::shared_ptr<SharedWorkspaceRequests> requests) : requests_(std::move(requests)) {}

MomentumClient::Result<DovedeMomentumFacadeResponse> MomentumClient::worldModelMomentum(UUID workspaceID,
                                                                                       UUID projectID,
                                                                                       std::optional<Instant> asOf,
                                                                                       std::string accessToken) {
    // `asOf` goes to the path builder still optional, so the choice between now and a past moment
    // is made there, not here.
    return requests_->send<DovedeMomentumFacadeResponse>(
        SharedWorkspaceRequestBuilding::worldModelMomentumPath(workspaceID, projectID, asOf), "GET",
        SharedWorkspaceJSONExchange::noBody(), std::move(accessToken));
}

}  // namespace dovede
