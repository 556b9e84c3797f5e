// What the screens read: the task surface, the board and focus lists with staged shared
// edits laid over the cards, the personal order, card presentations, the selection
// lookups, the blockers awaiting the viewer and the sidebar badges. Every read recomputes
// from the store's fields and writes nothing.
#include <algorithm>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/ProjectionFactory.hpp"
#include "core/projections/TaskSurfaceProjector.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"

namespace dovede {

namespace {

WorkItemCardProjection withSharedEdit(WorkItemCardProjection card,
                                      const std::unordered_map<WorkItemID, SharedEditDraft>& edits,
                                      const ProjectID& activeProjectID) {
    auto found = edits.find(card.id);
    if (found == edits.end()) return card;
    const SharedEditDraft& draft = found->second;
    if (draft.projectID != activeProjectID || !draft.text) return card;
    if (draft.text->titleTouched) card.title = draft.text->title;
    if (draft.text->summaryTouched) card.summary = draft.text->summary;
    return card;
}

void overlay(std::vector<WorkItemCardProjection>& cards, const std::unordered_map<WorkItemID, SharedEditDraft>& edits,
             const ProjectID& activeProjectID) {
    if (edits.empty()) return;
    for (auto& card : cards) card = withSharedEdit(std::move(card), edits, activeProjectID);
}

// The snapshot's tasks that are not among `shown`: what a projection over the whole
// snapshot leaves out, so that no copy of the snapshot (its history included) is made to
// hold only the shown tasks. Usually a handful (agent tasks, a clear on its way).
std::unordered_set<WorkItemID> leftOut(const WorkspaceSnapshot& snapshot, const std::unordered_set<WorkItemID>& shown) {
    std::unordered_set<WorkItemID> out;
    if (shown.size() == snapshot.workItems.size()) return out;
    for (const auto& [id, item] : snapshot.workItems) {
        if (!shown.contains(id)) out.insert(id);
    }
    return out;
}

std::unordered_map<WorkItemID, WorkItem> itemsWithIDs(const WorkspaceSnapshot& snapshot,
                                                      const std::unordered_set<WorkItemID>& ids) {
    std::unordered_map<WorkItemID, WorkItem> out;
    for (const auto& id : ids) {
        if (auto found = snapshot.workItems.find(id); found != snapshot.workItems.end()) out.emplace(id, found->second);
    }
    return out;
}

}  // namespace

TaskSurfaceInput WorkspaceStore::taskSurfaceProjectionInput() const {
    TaskSurfaceInput input;
    if (auto binding = activeSharedProjectBinding()) input.boardMode = binding->boardMode;
    input.currentAuthUserID = activeAuthUserID();
    input.taskStatuses.reserve(snapshot_.workItems.size());
    for (const auto& [id, item] : snapshot_.workItems) input.taskStatuses.emplace(id, item.status);
    input.responsibilities = countedSharedResponsibilities();
    input.pendingCompletedDeletion = deletion_->session_.pending().itemIDs;
    input.contextOnlyItemIDs = contextOnlyWorkItemIDs();
    if (auto project = ProjectCatalogProjection::activeProject(projects_, activeProjectID_)) input.trackedContextItemIDs = project->trackedContextItems();
    return input;
}

TaskSurfaceProjection WorkspaceStore::taskSurface(bool excludeAgentTasks) const {
    TaskSurfaceInput input = taskSurfaceProjectionInput();
    if (excludeAgentTasks) input.excludedItemIDs = youBoardExcludedItemIDs();
    return TaskSurfaceProjector::project(input);
}

TaskSurfaceMembership WorkspaceStore::taskSurfaceMembership(const WorkItemID& itemID, bool excludeAgentTasks) const {
    TaskSurfaceItemFacts facts;
    if (auto binding = activeSharedProjectBinding()) facts.boardMode = binding->boardMode;
    facts.exists = snapshot_.workItems.contains(itemID);
    if (!facts.exists) return {};
    facts.currentAuthUserID = activeAuthUserID();
    if (facts.boardMode) facts.responsibility = countedResponsibility(itemID);
    facts.pendingCompletedDeletion = deletion_->session_.pending().itemIDs.contains(itemID);
    facts.contextOnly = isContextOnlyWorkItem(itemID);
    if (auto project = ProjectCatalogProjection::activeProject(projects_, activeProjectID_); project && project->trackedContextItemIDs) {
        facts.trackedContext = project->trackedContextItemIDs->contains(itemID);
    }
    facts.excluded = excludeAgentTasks && separatesAgentTasks_ && snapshot_.agentWorkByItemID.contains(itemID);
    return TaskSurfaceProjector::membership(facts);
}

std::unordered_set<WorkItemID> WorkspaceStore::youBoardExcludedItemIDs() const {
    std::unordered_set<WorkItemID> excluded;
    if (!separatesAgentTasks_) return excluded;
    for (const auto& [id, work] : snapshot_.agentWorkByItemID) excluded.insert(id);
    return excluded;
}

std::unordered_map<WorkItemID, WorkItem> WorkspaceStore::taskBoardWorkItems() const {
    return itemsWithIDs(snapshot_, taskSurface(true).boardItemIDs);
}

std::unordered_map<WorkItemID, WorkItem> WorkspaceStore::personalWorkItems() const {
    return itemsWithIDs(snapshot_, taskSurface(true).personalItemIDs);
}

std::unordered_map<WorkItemID, WorkItem> WorkspaceStore::agentEligibleWorkItems() const {
    return itemsWithIDs(snapshot_, taskSurface(false).boardItemIDs);
}

std::vector<WorkItem> WorkspaceStore::personalOrderedWorkItems() const {
    // Board order is total and judges each task on its own, so the whole project's order
    // kept to the viewer's tasks is the order of those tasks.
    const auto personal = taskSurface(true).personalItemIDs;
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
    std::vector<WorkItem> ordered;
    ordered.reserve(personal.size());
    for (const auto& id : sortedWorkItemIDs(snapshot_, &assumptionBlocked)) {
        if (personal.contains(id)) ordered.push_back(snapshot_.workItems.at(id));
    }
    return ordered;
}

std::unordered_set<WorkItemID> WorkspaceStore::completedClearProtectedIDs() const {
    std::unordered_set<WorkItemID> protectedIDs = contextOnlyWorkItemIDs();
    for (const auto& id : youBoardExcludedItemIDs()) protectedIDs.insert(id);
    return protectedIDs;
}

std::int64_t WorkspaceStore::availableCollectiveTaskCount() const { return taskSurface(true).availableCount; }

std::vector<BoardColumnProjection> WorkspaceStore::boardColumns() const {
    std::vector<BoardColumnProjection> columns = ProjectionFactory::boardColumns(
        snapshot_, projectionNow_, nullptr, leftOut(snapshot_, taskSurface(true).boardItemIDs));
    for (auto& column : columns) {
        overlay(column.activeItems, sharedEdits_, activeProjectID_);
        overlay(column.blockedItems, sharedEdits_, activeProjectID_);
    }
    return columns;
}

std::vector<FocusListGroupProjection> WorkspaceStore::focusGroups() const {
    std::vector<FocusListGroupProjection> groups = ProjectionFactory::focusGroups(
        snapshot_, projectionNow_, leftOut(snapshot_, taskSurface(true).personalItemIDs));
    for (auto& group : groups) overlay(group.items, sharedEdits_, activeProjectID_);
    return groups;
}

std::optional<CollectiveTaskCardPresentation> WorkspaceStore::taskCardPresentation(const WorkItemID& itemID) const {
    if (contextOnlyWorkItemIDs().contains(itemID)) {
        const auto owners = blockerOwnerNames();
        auto owner = owners.find(itemID);
        return CollectiveTaskCardPresentation::contextOnly(
            owner != owners.end() ? std::optional<std::string>(owner->second) : std::nullopt);
    }
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    auto counted = countedResponsibility(itemID);
    if (!counted) return std::nullopt;
    auto item = snapshot_.workItems.find(itemID);
    if (item == snapshot_.workItems.end()) return std::nullopt;

    const auto viewerID = activeAuthUserID();
    auto basis = ownershipBasis();
    const std::optional<bool> mayEdit = basis ? basis->mayEdit(itemID, viewerID) : std::nullopt;
    CollectiveTaskCardPresentation presentation = CollectiveTaskCardPresentation::forResponsibility(
        *counted, item->second.status, viewerID, binding->isOwner(), mayEdit, sharedTaskCreator(itemID));
    if (!presentation.ownerUserID) return presentation;

    std::optional<std::string> ownerName;
    for (const auto& member : activeSharedMembers()) {
        if (member.userID == *presentation.ownerUserID) {
            ownerName = member.displayName;
            break;
        }
    }
    return presentation.resolvingOwnerName(ownerName);
}

std::optional<WorkItem> WorkspaceStore::selectedItem() const {
    if (!presentation_.selectedItemID || !isHumanSelectable(*presentation_.selectedItemID)) return std::nullopt;
    auto found = snapshot_.workItems.find(*presentation_.selectedItemID);
    if (found == snapshot_.workItems.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> WorkspaceStore::selectedAssumption() const {
    if (!presentation_.selectedAssumptionID) return std::nullopt;
    auto found = snapshot_.assumptions.find(*presentation_.selectedAssumptionID);
    if (found == snapshot_.assumptions.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> WorkspaceStore::selectedTaggedAssumption() const {
    auto assumption = selectedAssumption();
    if (!assumption) return std::nullopt;
    auto personID = viewerPersonID();
    if (!personID) return std::nullopt;
    const auto& tagged = assumption->affectedPersonIDs;
    if (std::find(tagged.begin(), tagged.end(), *personID) == tagged.end()) return std::nullopt;
    return assumption;
}

std::vector<BlockerInboxItem> WorkspaceStore::blockersAwaitingMe() const {
    auto personID = viewerPersonID();
    if (!personID) return {};
    std::vector<BlockerInboxItem> items;
    for (const auto& [itemID, blocker] : snapshot_.blockers) {
        if (blocker.ownerID == personID) items.push_back(BlockerInboxItem{itemID, blocker});
    }
    // Undated blockers come last; equal dates by task identifier, so the order is stable.
    std::sort(items.begin(), items.end(), [](const BlockerInboxItem& lhs, const BlockerInboxItem& rhs) {
        const auto& a = lhs.blocker.waitingSince;
        const auto& b = rhs.blocker.waitingSince;
        if (a.has_value() != b.has_value()) return a.has_value();
        if (a && *a != *b) return *a < *b;
        return lhs.id < rhs.id;
    });
    return items;
}

std::optional<std::int64_t> WorkspaceStore::sidebarNotificationCount(NavigationSection section) const {
    std::int64_t count = 0;
    switch (section) {
        case NavigationSection::work: {
            auto personID = viewerPersonID();
            if (!personID) return std::nullopt;
            // Read in place: the count needs no order and no copy of any task.
            for (const auto& id : taskSurface(true).personalItemIDs) {
                const WorkItem& item = snapshot_.workItems.at(id);
                if (item.status == WorkStatus::complete) continue;
                const auto& affected = item.affectedPersonIDs;
                if (std::find(affected.begin(), affected.end(), *personID) != affected.end()) ++count;
            }
            break;
        }
        // The heads-up, momentum and invitation counts come with the features that own
        // those lists.
        case NavigationSection::headsUp:
        case NavigationSection::meetings:
        case NavigationSection::momentum:
        case NavigationSection::settings: return std::nullopt;
    }
    if (count == 0) return std::nullopt;
    return count;
}

bool WorkspaceStore::statusClearsBlocker(WorkStatus status) { return clearsBlockerLifecycle(status); }

}  // namespace dovede
