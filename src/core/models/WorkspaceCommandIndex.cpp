/*
 * Judges whether an index still describes a given event history, and brings it up to date just
 * before one more event is appended, starting over from the history when the two no longer match.
 */
#include "core/models/WorkspaceCommandIndex.hpp"

#include "core/models/WorkspaceEvent.hpp"

namespace dovede {

bool WorkspaceCommandIndex::covers(const std::vector<WorkspaceEvent>& history) const {
    if (coveredEventCount_ != history.size()) return false;
    if (history.empty()) return true;
    return lastCommandID_ && history.back().commandID() == *lastCommandID_;
}

void WorkspaceCommandIndex::recordAppending(const std::vector<WorkspaceEvent>& history,
                                            const WorkspaceCommandID& commandID) {
    if (!covers(history)) {
        hashes_.clear();
        hashes_.reserve(history.size() + 1);
        for (const auto& event : history) hashes_.insert(hashOf(event.commandID()));
    }
    hashes_.insert(hashOf(commandID));
    // The event is not in `history` yet, so it is counted ahead: with 3 events the count becomes
    // 4.
    coveredEventCount_ = history.size() + 1;
    lastCommandID_ = commandID;
}

}  // namespace dovede
