/*
 * Keeps a set of event identifiers in step with a growing history by remembering how many events
 * it has read and which stood first and last among them.
 */
#include "core/sync/SharedBoardEventIndex.hpp"

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

bool SharedBoardEventIndex::continues(const std::vector<WorkspaceEvent>& history) const {
    if (covered_ == 0) return true;
    // The size test must come first: with covered_ above 0 it keeps front() and the index covered_
    // - 1 inside the history.
    return history.size() >= covered_ && history.front().id() == first_ && history[covered_ - 1].id() == last_;
}

const std::unordered_set<WorkspaceEventID>& SharedBoardEventIndex::over(const std::vector<WorkspaceEvent>& history) {
    if (!continues(history)) {
        ids_.clear();
        covered_ = 0;
    }
    if (history.size() > covered_) {
        ids_.reserve(history.size());
        for (std::size_t i = covered_; i < history.size(); ++i) ids_.insert(history[i].id());
        covered_ = history.size();
        first_ = history.front().id();
        last_ = history.back().id();
    }
    if (history.empty()) {
        first_.reset();
        last_.reset();
    }
    return ids_;
}

}  // namespace dovede
