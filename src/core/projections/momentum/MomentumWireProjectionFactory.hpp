#pragma once

#include <optional>
#include <string>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/models/momentum/MomentumPressureWireProjection.hpp"
#include "core/models/momentum/MomentumWireProjection.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

// The two documents of the momentum analytics, built from the same inputs as the models
// and adding no wording of their own.
namespace dovede::MomentumWireProjectionFactory {

// One range of the Vizaduze model; without a clock reading the snapshot's latest date
// (assumptions included) is used for both the analytics and the blocker counts.
MomentumWireProjection wireProjection(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                      std::optional<Instant> now, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID);

// The team-pressure card: the server's reading when its answer is for the expected
// project (compared without regard to letter case), else this device's.
MomentumPressureWireProjection pressureWireProjection(const std::optional<DovedeMomentumFacadeResponse>& response,
                                                      const std::optional<std::string>& expectedServerProjectID,
                                                      const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                                      const TimeZone& zone,
                                                      const std::optional<PersonID>& currentUserID);

}  // namespace dovede::MomentumWireProjectionFactory
