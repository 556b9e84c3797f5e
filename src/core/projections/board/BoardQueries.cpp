/*
 * Derives board views from a snapshot or access context. `surfaceInput` gathers the facts of all
 * tasks for `surface`, while `membership` gathers them for one task; both leave the decision to
 * `TaskSurfaceProjector`. `columns` and `focusGroups` take the identifiers to show, pass the
 * complement to `ProjectionFactory` as exclusions, then lay staged edits over the finished cards.
 * `taskCardPresentation` works out ownership separately.
 */
#include "core/projections/board/BoardQueries.hpp"

#include "core/models/board/CollectiveBoardContext.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/board/TaskSurfaceProjector.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"

namespace dovede::BoardQueries {

namespace board_queries_detail {

namespace policy = WorkspaceAccessPolicy;

// Title and summary are replaced independently, so a draft that touched only the title keeps the
// card's summary. A draft of another project, or one without text, leaves the card as it was.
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
    // Each card is moved out and assigned back to its own slot, so order and count stay the same.
    for (auto& card : cards) card = withSharedEdit(std::move(card), edits, activeProjectID);
}

// The snapshot's tasks that are not among `shown`: what a projection over the whole
// snapshot leaves out, so that no copy of the snapshot (its history included) is made to
// hold only the shown tasks. Usually a handful (agent tasks, a clear on its way).
std::unordered_set<WorkItemID> leftOut(const WorkspaceSnapshot& snapshot, const std::unordered_set<WorkItemID>& shown) {
    std::unordered_set<WorkItemID> out;
    // Equal sizes prove that nothing is left out only if `shown` holds no identifier from outside
    // the snapshot; callers must keep to that. With 40 tasks and 38 shown, the loop below collects
    // the other two.
    if (shown.size() == snapshot.workItems.size()) return out;
    for (const auto& [id, item] : snapshot.workItems) {
        if (!shown.contains(id)) out.insert(id);
    }
    return out;
}

}  // namespace board_queries_detail

namespace detail = board_queries_detail;

std::unordered_set<WorkItemID> agentSurfaceItemIDs(const WorkspaceSnapshot& snapshot, bool separatesAgentTasks) {
    std::unordered_set<WorkItemID> excluded;
    if (!separatesAgentTasks) return excluded;
    // Having an entry in this map is what marks a task as an agent task; the entry's content is
    // not read.
    for (const auto& [id, work] : snapshot.agentWorkByItemID) excluded.insert(id);
    return excluded;
}

TaskSurfaceInput surfaceInput(const WorkspaceAccessContext& access,
                              const std::unordered_set<WorkItemID>& pendingCompletedDeletion) {
    TaskSurfaceInput input;
    // Without an active shared binding the mode is left untouched.
    if (auto binding = detail::policy::activeSharedProjectBinding(access)) input.boardMode = binding->boardMode;
    input.currentAuthUserID = detail::policy::activeAuthUserID(access);
    input.taskStatuses.reserve(access.snapshot.workItems.size());
    for (const auto& [id, item] : access.snapshot.workItems) input.taskStatuses.emplace(id, item.status);
    input.responsibilities = detail::policy::countedSharedResponsibilities(access);
    input.pendingCompletedDeletion = pendingCompletedDeletion;
    input.contextOnlyItemIDs = detail::policy::contextOnlyWorkItemIDs(access);
    if (auto project = detail::policy::activeProject(access)) {
        input.trackedContextItemIDs = project->trackedContextItems();
    }
    return input;
}

TaskSurfaceProjection surface(const WorkspaceAccessContext& access,
                              const std::unordered_set<WorkItemID>& pendingCompletedDeletion, bool excludeAgentTasks) {
    TaskSurfaceInput input = surfaceInput(access, pendingCompletedDeletion);
    // Both switches must be on for anything to be excluded: with `separatesAgentTasks` off, the
    // helper returns an empty set even when the caller asks for exclusion.
    if (excludeAgentTasks) input.excludedItemIDs = agentSurfaceItemIDs(access.snapshot, access.separatesAgentTasks);
    return TaskSurfaceProjector::project(input);
}

// Has to stay in step with `surfaceInput` and `surface`: a fact added there but not here would let
// the answer for one task differ from the whole surface.
TaskSurfaceMembership membership(const WorkspaceAccessContext& access,
                                 const std::unordered_set<WorkItemID>& pendingCompletedDeletion,
                                 const WorkItemID& itemID, bool excludeAgentTasks) {
    TaskSurfaceItemFacts facts;
    if (auto binding = detail::policy::activeSharedProjectBinding(access)) facts.boardMode = binding->boardMode;
    facts.exists = access.snapshot.workItems.contains(itemID);
    // A task the snapshot lacks gets the default membership before any further lookup is made.
    if (!facts.exists) return {};
    facts.currentAuthUserID = detail::policy::activeAuthUserID(access);
    // The responsibility is looked up only under a shared board mode and stays unset otherwise.
    if (facts.boardMode) facts.responsibility = detail::policy::countedResponsibility(access, itemID);
    facts.pendingCompletedDeletion = pendingCompletedDeletion.contains(itemID);
    facts.contextOnly = detail::policy::isContextOnlyWorkItem(access, itemID);
    // The project's tracked list may itself be absent, so it is tested before being searched;
    // without it `trackedContext` keeps its default.
    if (auto project = detail::policy::activeProject(access); project && project->trackedContextItemIDs) {
        facts.trackedContext = project->trackedContextItemIDs->contains(itemID);
    }
    // The same conditions as in `surface`, tested on one identifier so that the set of agent tasks
    // need not be built.
    facts.excluded =
        excludeAgentTasks && access.separatesAgentTasks && access.snapshot.agentWorkByItemID.contains(itemID);
    return TaskSurfaceProjector::membership(facts);
}

std::unordered_map<WorkItemID, WorkItem> itemsWithIDs(const WorkspaceSnapshot& snapshot,
                                                      const std::unordered_set<WorkItemID>& ids) {
    std::unordered_map<WorkItemID, WorkItem> out;
    for (const auto& id : ids) {
        if (auto found = snapshot.workItems.find(id); found != snapshot.workItems.end()) out.emplace(id, found->second);
    }
    return out;
}

std::vector<WorkItem> personalOrdered(const WorkspaceSnapshot& snapshot,
                                      const std::unordered_set<WorkItemID>& personalItemIDs) {
    // Board order is total and judges each task on its own, so the whole project's order
    // kept to the viewer's tasks is the order of those tasks.
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot);
    std::vector<WorkItem> ordered;
    ordered.reserve(personalItemIDs.size());
    // With a project order of C, A, B and personal tasks B and C, the result is C, B. Personal
    // identifiers that the order does not contain drop out silently, while `at` would throw if the
    // order named a task outside the snapshot.
    for (const auto& id : sortedWorkItemIDs(snapshot, &assumptionBlocked)) {
        if (personalItemIDs.contains(id)) ordered.push_back(snapshot.workItems.at(id));
    }
    return ordered;
}

std::unordered_set<WorkItemID> completedClearProtectedIDs(const WorkspaceAccessContext& access) {
    std::unordered_set<WorkItemID> protectedIDs = detail::policy::contextOnlyWorkItemIDs(access);
    // When the workspace does not separate agent tasks this adds nothing, so they are then
    // protected only if they are context-only.
    for (const auto& id : agentSurfaceItemIDs(access.snapshot, access.separatesAgentTasks)) protectedIDs.insert(id);
    return protectedIDs;
}

std::vector<BoardColumnProjection> columns(const WorkspaceSnapshot& snapshot, Instant now,
                                           const std::unordered_set<WorkItemID>& boardItemIDs,
                                           const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                                           const ProjectID& activeProjectID,
                                           std::unordered_map<PersonID, std::string> toldApartNames) {
    // The cards' ownership lines come from `taskCardPresentation`: this context only names.
    CollectiveBoardContext naming;
    // `naming` is passed on by address, so it has to be filled before the call and outlive it.
    naming.toldApartNames = std::move(toldApartNames);
    std::vector<BoardColumnProjection> columns = ProjectionFactory::boardColumns(
        snapshot, now, naming.toldApartNames.empty() ? nullptr : &naming, detail::leftOut(snapshot, boardItemIDs));
    // The edits are applied after the projection, which saw only the snapshot: a staged title
    // changes a card's text but not its lane or position. Active and blocked cards are separate
    // lists and both need the overlay.
    for (auto& column : columns) {
        detail::overlay(column.activeItems, sharedEdits, activeProjectID);
        detail::overlay(column.blockedItems, sharedEdits, activeProjectID);
    }
    return columns;
}

std::vector<FocusListGroupProjection> focusGroups(const WorkspaceSnapshot& snapshot, Instant now,
                                                  const std::unordered_set<WorkItemID>& personalItemIDs,
                                                  const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits,
                                                  const ProjectID& activeProjectID) {
    // As with the lanes, grouping and order come from the snapshot alone, before the edits are
    // laid over the cards.
    std::vector<FocusListGroupProjection> groups =
        ProjectionFactory::focusGroups(snapshot, now, detail::leftOut(snapshot, personalItemIDs));
    for (auto& group : groups) detail::overlay(group.items, sharedEdits, activeProjectID);
    return groups;
}

std::optional<CollectiveTaskCardPresentation> taskCardPresentation(const WorkspaceAccessContext& access,
                                                                   const WorkItemID& itemID) {
    namespace policy = detail::policy;
    // Tested before the board mode, because a context-only task gets its card on any board, not
    // just a collective one.
    if (policy::contextOnlyWorkItemIDs(access).contains(itemID)) {
        return CollectiveTaskCardPresentation::contextOnly(policy::blockerOwnerName(access, itemID));
    }
    auto binding = policy::activeSharedProjectBinding(access);
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    auto counted = policy::countedResponsibility(access, itemID);
    // A task with no counted responsibility has no holder to present, so it gets no card
    // presentation.
    if (!counted) return std::nullopt;
    auto item = access.snapshot.workItems.find(itemID);
    if (item == access.snapshot.workItems.end()) return std::nullopt;

    const auto viewerID = policy::activeAuthUserID(access);
    auto basis = policy::ownershipBasis(access);
    // Without an ownership basis this stays empty rather than false, so that "not known" reaches
    // `forResponsibility` as something other than a refusal.
    const std::optional<bool> mayEdit = basis ? basis->mayEdit(itemID, viewerID) : std::nullopt;
    CollectiveTaskCardPresentation presentation =
        CollectiveTaskCardPresentation::forResponsibility(*counted, item->second.status, viewerID, binding->isOwner(),
                                                          mayEdit, policy::sharedTaskCreator(access, itemID));
    // With no owner in the presentation there is no name to resolve, and it is returned as built.
    if (!presentation.ownerUserID) return presentation;

    // Named as the member listing names people elsewhere (the display name, else the
    // address's name part). A holder the listing does not know yet (one who joined after it
    // was read, until the next listing) is a teammate all the same: never a bare "Claimed"
    // that says nothing of whose it is.
    const auto ownerName = policy::sharedMemberName(access, *presentation.ownerUserID);
    return presentation.resolvingOwnerName(ownerName.value_or(std::string(unknownHolderName)));
}

}  // namespace dovede::BoardQueries
