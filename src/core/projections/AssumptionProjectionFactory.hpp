#pragma once

#include <cstdint>

#include "core/models/Assumption.hpp"
#include "core/models/WorkspaceSnapshot.hpp"

// Pure views of a project's assumptions over a snapshot.
namespace dovede::AssumptionProjectionFactory {

// How much work rests on the assumption, from 35 to 100: 35, plus 12 for each linked
// task the snapshot holds, 12 once when some linked task is not in the snapshot, 9 for
// each downstream task of the linked tasks it holds (repeats counted) and 6 for each
// affected person; capped at 100.
std::int64_t momentumImpactScore(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

}  // namespace dovede::AssumptionProjectionFactory
