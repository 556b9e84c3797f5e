#pragma once

#include <expected>
#include <vector>

#include "core/stores/WorkspaceEventLogError.hpp"

namespace dovede {

struct WorkspaceEvent;

// A project's durable history: the ordered list of every event the project has
// recorded. The project's snapshot is never stored; it is the replay of this list.
class WorkspaceEventLogging {
public:
    virtual ~WorkspaceEventLogging() = default;

    // The stored history, oldest first; an empty list when nothing has been stored.
    virtual std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const = 0;

    // Stores `to` (the history the caller holds, which is what the log holds) followed
    // by `events`. Whatever the log held beyond `to` is gone afterwards. An empty
    // `events` changes nothing.
    virtual std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                               const std::vector<WorkspaceEvent>& to) = 0;
};

}  // namespace dovede
