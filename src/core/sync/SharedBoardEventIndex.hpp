#pragma once

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/events/WorkspaceEventID.hpp"

namespace dovede {

struct WorkspaceEvent;

// The identifiers of the events a board's history holds, kept beside the board so that an
// apply asks about the envelopes it brings, not the whole history. Histories grow only by
// appends and every event has its own identifier, so a history whose length reaches the
// last one seen and which holds the same events at its first and last seen places is taken
// to continue it, and only the events after those are read; any other history (a reload, a
// switch of project) is read whole once.
class SharedBoardEventIndex {
public:
    // Brings the index up to `history` and answers it.
    const std::unordered_set<WorkspaceEventID>& over(const std::vector<WorkspaceEvent>& history);

private:
    bool continues(const std::vector<WorkspaceEvent>& history) const;

    std::unordered_set<WorkspaceEventID> ids_;
    std::size_t covered_ = 0;
    std::optional<WorkspaceEventID> first_;
    std::optional<WorkspaceEventID> last_;
};

}  // namespace dovede
