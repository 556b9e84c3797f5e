#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

struct WorkspaceEvent;

// The latest instant at which each assumption was created, challenged, escalated,
// resolved or expired in a snapshot's event history, kept beside it so that the agents
// board reads one entry per assumption instead of walking the whole history on every
// build. Like the command index it is derived data: reduction keeps it up to date, it
// takes no part in the snapshot's equality or hashing, and it is trusted only while it
// covers the history exactly (same length, same last event); a history set by other
// means is walked until the next reduction rebuilds the index.
class AssumptionActivityIndex {
public:
    // The assumption an event makes newer: the created assumption, or the one challenged,
    // escalated, resolved or expired. None for every other event, comments included.
    static const AssumptionID* assumptionMadeNewer(const WorkspaceEvent& event);

    // Whether the index describes exactly this history.
    bool covers(const std::vector<WorkspaceEvent>& history) const;
    // The latest activity of the assumption; absent when the history holds none.
    std::optional<Instant> latest(const AssumptionID& id) const;

    // Records an event about to be appended to `history`, first rebuilding the index
    // when it does not cover `history`.
    void recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceEvent& event);
    // Describes `history` afresh.
    void rebuild(const std::vector<WorkspaceEvent>& history);

    // Derived data: every index equals every other, so that snapshots compare by their
    // recorded fields alone.
    friend bool operator==(const AssumptionActivityIndex&, const AssumptionActivityIndex&) { return true; }

private:
    void record(const WorkspaceEvent& event);

    std::unordered_map<AssumptionID, Instant> latest_;
    std::size_t coveredEventCount_ = 0;
    std::optional<WorkspaceEventID> lastEventID_;
};

}  // namespace dovede
