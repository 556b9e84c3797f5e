#pragma once

#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/WorkspaceCommandID.hpp"

namespace dovede {

struct WorkspaceEvent;

// The command identifiers of a snapshot's event history, kept beside it so that the
// reducer's guard against applying one command twice is one look-up instead of a scan
// of the whole history. It is derived data: reduction keeps it up to date, it takes no
// part in the snapshot's equality or hashing, and it is trusted only while it covers
// the history exactly (same length, same last command); a history set by other means is
// asked directly until the next reduction rebuilds the index.
class WorkspaceCommandIndex {
public:
    // Whether the index describes exactly this history.
    bool covers(const std::vector<WorkspaceEvent>& history) const;
    bool contains(const WorkspaceCommandID& commandID) const { return commandIDs_.contains(commandID); }

    // Records the command identifier of an event about to be appended to `history`,
    // first rebuilding the index when it does not cover `history`.
    void recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceCommandID& commandID);
    void reserve(std::size_t eventCount) { commandIDs_.reserve(eventCount); }

    // Derived data: every index equals every other, so that snapshots compare by their
    // recorded fields alone.
    friend bool operator==(const WorkspaceCommandIndex&, const WorkspaceCommandIndex&) { return true; }

private:
    std::unordered_set<WorkspaceCommandID> commandIDs_;
    std::size_t coveredEventCount_ = 0;
    std::optional<WorkspaceCommandID> lastCommandID_;
};

}  // namespace dovede
