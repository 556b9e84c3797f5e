#pragma once

#include <expected>
#include <vector>

#include "core/storage/eventlog/WorkspaceEventLogError.hpp"

namespace dovede {

struct WorkspaceEvent;
struct WorkspaceSnapshot;

// A project's durable history: the ordered list of every event the project has
// recorded. The project's snapshot is never stored; it is the replay of this list.
class WorkspaceEventLogging {
public:
    virtual ~WorkspaceEventLogging() = default;

    // The stored history, oldest first; an empty list when nothing has been stored.
    virtual std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const = 0;

    // The replay of the stored history (`WorkspaceReducer::replay` of `loadEvents`). A log
    // that checks what it reads may check and replay in one pass.
    virtual std::expected<WorkspaceSnapshot, WorkspaceEventLogError> loadSnapshot() const;

    // Stores `to` (the history the caller holds, which is what the log holds) followed
    // by `events`. Whatever the log held beyond `to` is gone afterwards. An empty
    // `events` changes nothing.
    virtual std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                               const std::vector<WorkspaceEvent>& to) = 0;

    // `append(events, against.eventHistory)` for a caller that holds the snapshot of the
    // history: a log that checks what it stores may check the new events against that
    // snapshot instead of replaying the history.
    virtual std::expected<void, WorkspaceEventLogError> appendAfter(const std::vector<WorkspaceEvent>& events,
                                                                    const WorkspaceSnapshot& against);

    // `appendAfter` for events whose agent task changes the caller has just proven against
    // `against` (the reducer's validation of the same append): a log that checks what it
    // stores does not check them a second time. Replaying a log on load keeps its own check.
    virtual std::expected<void, WorkspaceEventLogError> appendChecked(const std::vector<WorkspaceEvent>& events,
                                                                      const WorkspaceSnapshot& against);
};

}  // namespace dovede
