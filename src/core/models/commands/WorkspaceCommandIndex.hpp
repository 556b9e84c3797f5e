#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/models/commands/WorkspaceCommandID.hpp"

namespace dovede {

struct WorkspaceEvent;

// The command identifiers of a snapshot's event history, kept beside it so that the
// reducer's guard against applying one command twice is one look-up instead of a scan
// of the whole history. It is derived data: reduction keeps it up to date, it takes no
// part in the snapshot's equality or hashing, and it is trusted only while it covers
// the history exactly (same length, same last command); a history set by other means is
// asked directly until the next reduction rebuilds the index.
//
// It keeps the hash of each identifier, not its text (a tenth of the memory over a long
// history): an absent hash proves the command new, a present one is only a candidate
// that the history confirms. The hashes lie in one flat open-addressing table, a tenth of
// the allocations and half the memory of a set of nodes over a long history.
class WorkspaceCommandIndex {
public:
    // Whether the index describes exactly this history.
    bool covers(const std::vector<WorkspaceEvent>& history) const;
    // False when the history certainly lacks the command; true when it may hold it.
    bool mayContain(const WorkspaceCommandID& commandID) const;

    // Records the command identifier of an event about to be appended to `history`,
    // first rebuilding the index when it does not cover `history`.
    void recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceCommandID& commandID);
    void reserve(std::size_t eventCount);

    // Derived data: every index equals every other, so that snapshots compare by their
    // recorded fields alone.
    friend bool operator==(const WorkspaceCommandIndex&, const WorkspaceCommandIndex&) { return true; }

private:
    // Never zero, which marks a free place of the table; a hash moved from zero to one is
    // still only a candidate.
    static std::size_t hashOf(const WorkspaceCommandID& commandID);
    void insert(std::size_t hash);
    void grow(std::size_t capacity);

    // A power of two in size, at most half full, so probes stay short.
    std::vector<std::size_t> hashes_;
    std::size_t hashCount_ = 0;
    std::size_t coveredEventCount_ = 0;
    std::optional<WorkspaceCommandID> lastCommandID_;
};

}  // namespace dovede
