/*
 * Declares the HTTP implementation of the time-away interface; its methods share one request
 * object and return the interface's result type.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/services/workspaceapi/TimeAwayClienting.hpp"

namespace dovede {

// A forward declaration is enough here, because `shared_ptr` can hold an incomplete type; the
// source file that calls it needs the full definition.
class SharedWorkspaceRequests;

// The workspace server's time away over HTTP, through the requests it shares with the other
// areas.
class TimeAwayClient : public virtual TimeAwayClienting {
public:
    // Takes shared ownership. The pointer must not be null, since the methods use it without
    // checking.
    explicit TimeAwayClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) override;
    Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                              std::string accessToken) override;
    Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID, AvailabilityDeclarationRequest request,
                                                             std::string accessToken) override;
    Result<void> removeAvailability(UUID declarationID, std::string accessToken) override;
    Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                              std::string accessToken) override;

private:
    // Set once in the constructor and kept alive for as long as this client exists.
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
