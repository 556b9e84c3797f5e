/*
 * Defines the snapshot's special members, comparison and hash, which need the complete event type
 * to copy, destroy or compare the history vector.
 */
#include "core/models/workspace/WorkspaceSnapshot.hpp"

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

WorkspaceSnapshot::WorkspaceSnapshot() = default;
WorkspaceSnapshot::WorkspaceSnapshot(const WorkspaceSnapshot&) = default;
WorkspaceSnapshot::WorkspaceSnapshot(WorkspaceSnapshot&&) noexcept = default;
WorkspaceSnapshot& WorkspaceSnapshot::operator=(const WorkspaceSnapshot&) = default;
WorkspaceSnapshot& WorkspaceSnapshot::operator=(WorkspaceSnapshot&&) noexcept = default;
WorkspaceSnapshot::~WorkspaceSnapshot() = default;

WorkspaceSnapshot WorkspaceSnapshot::empty() { return WorkspaceSnapshot{}; }

// The defaulted form also compares the three derived indexes, so their having no say in equality
// rests on their own operators.
bool operator==(const WorkspaceSnapshot&, const WorkspaceSnapshot&) = default;

std::size_t WorkspaceSnapshot::hashValue() const {
    // Leaves out the derived indexes, since hashing them could give equal snapshots different
    // hashes.
    return Hasher{}
        .combineAll(people, workItems, blockers, meetings, assumptions, unblockingLinks, attachmentsByWorkItem,
                    agentWorkByItemID, eventHistory)
        .finalize();
}

}  // namespace dovede
