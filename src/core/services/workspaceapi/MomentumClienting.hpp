#pragma once

#include <optional>
#include <string>

#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The workspace server's world-model momentum: a project's momentum, now or as of a moment.
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class MomentumClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~MomentumClienting() = default;

    virtual Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID,
                                                                    std::optional<Instant> asOf,
                                                                    std::string accessToken) = 0;
};

}  // namespace dovede
