#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/models/momentum/MomentumWorldModelState.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"

// Turns the server's momentum answer, a failed fetch or a given availability into the
// state the store keeps.
namespace dovede::MomentumWorldModelStateFactory {

// An answer for another project is an error state without the answer.
MomentumWorldModelState state(const DovedeMomentumFacadeResponse& response, const MomentumWorldModelRequestKey& key);
MomentumWorldModelModeState modeState(const DovedeMomentumPrivacyStatus& status);
MomentumWorldModelState state(const SharedWorkspaceAPIError& error, const MomentumWorldModelRequestKey& key);
MomentumWorldModelState state(MomentumWorldModelAvailability unavailable,
                              const std::optional<MomentumWorldModelRequestKey>& key,
                              const std::optional<std::string>& message);
MomentumWorldModelAvailability availability(const std::map<MomentumWorldModelMode, MomentumWorldModelModeState>& modes,
                                            bool unknownModeKey);
MomentumWorldModelAvailability availability(const SharedWorkspaceAPIError& error);

}  // namespace dovede::MomentumWorldModelStateFactory
