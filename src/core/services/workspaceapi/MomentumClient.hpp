#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/services/workspaceapi/MomentumClienting.hpp"

namespace dovede {

class SharedWorkspaceRequests;

// The workspace server's world-model momentum over HTTP, through the requests it shares with
// the other areas.
class MomentumClient : public virtual MomentumClienting {
public:
    explicit MomentumClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID,
                                                            std::optional<Instant> asOf,
                                                            std::string accessToken) override;

private:
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
