#pragma once

#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"

// Keeps a shared project's cached history short: drops the envelopes older than a
// look-back window that only concern work items deleted, or assumptions resolved or
// expired, before the window began and that nothing kept refers to. Pure.
namespace dovede::SharedProjectCacheCompaction {

// The look-back window: 30 days, counted back from the newest envelope (not from now).
inline constexpr double maxLookback = 2'592'000;

// The list with the envelopes that no longer matter removed, in the given order; the list
// itself when nothing is dropped.
std::vector<SharedWorkspaceEventEnvelope> compact(const std::vector<SharedWorkspaceEventEnvelope>& envelopes);

// `compacted` when it still passes the envelope checks, replays its agent task changes and
// folds into task responsibility for `mode`; otherwise `raw`.
const std::vector<SharedWorkspaceEventEnvelope>& validatedOrRaw(const std::vector<SharedWorkspaceEventEnvelope>& compacted,
                                                                const std::vector<SharedWorkspaceEventEnvelope>& raw,
                                                                ProjectBoardMode mode);

}  // namespace dovede::SharedProjectCacheCompaction
