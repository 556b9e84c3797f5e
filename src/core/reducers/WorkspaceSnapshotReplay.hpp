#pragma once

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The snapshot as it stood at `moment`: the events of its history at or before it
// (inclusive), ordered by time and, at the same moment, by identifier text, replayed from
// the empty snapshot. The snapshot itself is not changed.
WorkspaceSnapshot replayedThrough(const WorkspaceSnapshot& snapshot, Instant moment);

}  // namespace dovede
