#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/worldmodel/WorldModelEnvelope.hpp"

namespace dovede {

// One export run, worked out from the state and the history when the run starts: the
// envelopes to send, in history order, and the history position of every event id the run
// may name afterwards (the cursor, the retries found, the envelopes), so that the answers
// can move the cursor without walking the history again.
struct WorldModelExportPlan {
    std::vector<WorldModelEnvelope> envelopes;
    std::unordered_map<std::string, std::size_t> positions;
    // Retries of the state that the history no longer holds; the answers drop them. A retry
    // the plan neither found nor missed is newer than the plan and is kept.
    std::unordered_set<std::string> missingRetries;
    // Events looked at to find the candidates, for the benchmarks' and tests' view of the
    // per-edit cost.
    std::size_t eventsVisited = 0;
};

}  // namespace dovede
