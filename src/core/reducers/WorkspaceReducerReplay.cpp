// Replay of a whole event list. It reduces every event exactly as `reduce` does, with one
// difference in cost: a deletion makes one pass over the remaining tasks to drop the
// deleted ones from their lists, which over a long log with many deletions would make
// replay grow with the square of its length. A replayer owns its snapshot from its start
// to its end, so it can keep, beside it, which tasks have ever named which (seeded from
// the tasks of the start), and visit only those.

#include <unordered_map>
#include <unordered_set>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"

namespace dovede::WorkspaceReducer {

// For each task, the tasks whose lists may name it, and the tasks whose unblocking link
// may point at it. Entries are only ever added until the named task is deleted, so the
// sets may hold more than the present references but never fewer, which is all a
// deletion needs: visiting a task that no longer names the deleted one changes nothing.
class Replayer::ReferenceIndex {
public:
    void reset() {
        namedBy_.clear();
        linkedFrom_.clear();
    }

    void noteTask(const WorkItem& item) {
        for (const auto& id : item.dependencyIDs) namedBy_[id].insert(item.id);
        for (const auto& id : item.downstreamIDs) namedBy_[id].insert(item.id);
        for (const auto& [id, episode] : item.dependencyEpisodeIDsV2) namedBy_[id].insert(item.id);
    }
    void noteDependency(const WorkItemID& source, const WorkItemID& target) { namedBy_[target].insert(source); }
    void noteLink(const WorkItemID& unblocking, const WorkItemID& blocked) { linkedFrom_[blocked].insert(unblocking); }

    void applyDeletion(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items) {
        const auto deleted = detail::removeDeletedRecords(snapshot, items);
        for (const auto& id : deleted) {
            if (const auto links = linkedFrom_.find(id); links != linkedFrom_.end()) {
                for (const auto& unblocking : links->second) {
                    const auto link = snapshot.unblockingLinks.find(unblocking);
                    if (link != snapshot.unblockingLinks.end() && deleted.contains(link->second)) {
                        snapshot.unblockingLinks.erase(link);
                    }
                }
                linkedFrom_.erase(links);
            }
            if (const auto naming = namedBy_.find(id); naming != namedBy_.end()) {
                for (const auto& holder : naming->second) {
                    const auto item = snapshot.workItems.find(holder);
                    if (item != snapshot.workItems.end()) detail::dropReferencesTo(item->second, deleted);
                }
                namedBy_.erase(naming);
            }
        }
    }

private:
    std::unordered_map<WorkItemID, std::unordered_set<WorkItemID>> namedBy_;
    std::unordered_map<WorkItemID, std::unordered_set<WorkItemID>> linkedFrom_;
};

Replayer::Replayer(WorkspaceSnapshot start, bool recordsHistory)
    : snapshot_(std::move(start)), index_(std::make_unique<ReferenceIndex>()), recordsHistory_(recordsHistory) {
    for (const auto& [id, item] : snapshot_.workItems) index_->noteTask(item);
    for (const auto& [unblocking, blocked] : snapshot_.unblockingLinks) index_->noteLink(unblocking, blocked);
}

Replayer::~Replayer() = default;

AgentTaskValidation Replayer::apply(const WorkspaceEvent& event) {
    auto folded = fold(event);
    if (!recordsHistory_) return folded;
    snapshot_.commandIndex.recordAppending(snapshot_.eventHistory, event.commandID());
    snapshot_.assumptionActivity.recordAppending(snapshot_.eventHistory, event);
    snapshot_.taskHistory.recordAppending(snapshot_.eventHistory, event);
    snapshot_.eventHistory.push_back(event);
    return folded;
}

AgentTaskValidation Replayer::apply(WorkspaceEvent&& event) {
    auto folded = fold(event);
    if (!recordsHistory_) return folded;
    snapshot_.commandIndex.recordAppending(snapshot_.eventHistory, event.commandID());
    snapshot_.assumptionActivity.recordAppending(snapshot_.eventHistory, event);
    snapshot_.taskHistory.recordAppending(snapshot_.eventHistory, event);
    snapshot_.eventHistory.push_back(std::move(event));
    return folded;
}

AgentTaskValidation Replayer::fold(const WorkspaceEvent& event) {
    auto& snapshot = snapshot_;
    auto& index = *index_;
    AgentTaskValidation folded;
    if (const auto* deleted = event.getIf<WorkspaceEvent::WorkItemsDeleted>()) {
        index.applyDeletion(snapshot, deleted->items);
    } else if (const auto* completed = event.getIf<WorkspaceEvent::CompletedWorkItemsDeleted>()) {
        index.applyDeletion(snapshot, completed->items);
    } else {
        folded = detail::applyEvent(snapshot, event);
    }

    if (const auto* loaded = event.getIf<WorkspaceEvent::WorkspaceLoaded>()) {
        index.reset();
        for (const auto& item : loaded->workItems) index.noteTask(item);
    } else if (const auto* created = event.getIf<WorkspaceEvent::WorkItemCreated>()) {
        index.noteTask(created->item);
    } else if (const auto* restored = event.getIf<WorkspaceEvent::WorkItemsRestored>()) {
        for (const auto& item : restored->items) index.noteTask(item);
    } else if (const auto* details = event.getIf<WorkspaceEvent::WorkItemDetailsUpdated>()) {
        if (details->dependencyDeltaV2) {
            for (const auto& added : details->dependencyDeltaV2->added()) {
                index.noteDependency(details->itemID, added.targetWorkItemID());
            }
        }
    } else if (const auto* link = event.getIf<WorkspaceEvent::UnblockingTaskLinked>()) {
        index.noteLink(link->itemID, link->blockedItemID);
    }
    return folded;
}

WorkspaceSnapshot replay(const std::vector<WorkspaceEvent>& events) {
    WorkspaceSnapshot start = WorkspaceSnapshot::empty();
    start.eventHistory.reserve(events.size());
    start.commandIndex.reserve(events.size());
    Replayer replayer(std::move(start));
    for (const auto& event : events) replayer.apply(event);
    return std::move(replayer).take();
}

WorkspaceSnapshot replay(std::vector<WorkspaceEvent>&& events) {
    WorkspaceSnapshot start = WorkspaceSnapshot::empty();
    start.eventHistory.reserve(events.size());
    start.commandIndex.reserve(events.size());
    Replayer replayer(std::move(start));
    for (auto& event : events) replayer.apply(std::move(event));
    events.clear();
    return std::move(replayer).take();
}

}  // namespace dovede::WorkspaceReducer
