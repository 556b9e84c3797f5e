#pragma once

#include <string>
#include <vector>

#include "core/models/timeaway/AvailabilityDeclarationRequest.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's time away: the signed-in person's own periods ("me": the token
// names the person) and every member's periods in one workspace.
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class TimeAwayClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~TimeAwayClienting() = default;

    virtual Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                                      std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID,
                                                                     AvailabilityDeclarationRequest request,
                                                                     std::string accessToken) = 0;
    virtual Result<void> removeAvailability(UUID declarationID, std::string accessToken) = 0;
    virtual Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                                      std::string accessToken) = 0;
};

}  // namespace dovede
