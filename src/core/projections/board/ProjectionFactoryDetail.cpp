/*
 * Builds the detail projection of one task, the workspace-wide choice lists and the projection of
 * the current viewer from a const snapshot. taskDetail finds the task, then fills the projection
 * section by section through the small lookup helpers above it, and takes its option lists from
 * workspaceVocabulary. Nothing is kept between calls, so each result reflects just the snapshot
 * passed in. An absent task or an unresolved viewer comes back as nullopt.
 */
#include <algorithm>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/ProjectionFactory.hpp"

namespace dovede::ProjectionFactory {

namespace {

// Follows the order in which people() returns its matches. Don't count on one reference per id:
// taskDetail tests for an empty result before it takes the front.
std::vector<PersonReferenceProjection> personReferences(const WorkspaceSnapshot& snapshot,
                                                        const std::vector<PersonID>& ids) {
    std::vector<PersonReferenceProjection> references;
    for (const auto& person : people(snapshot, ids)) references.push_back(PersonReferenceProjection::of(person));
    return references;
}

// An id the snapshot doesn't hold still gives a row: make receives a null item pointer instead of
// the row being dropped. The blocker title is looked up by the same id, separately from the item.
RelatedWorkItemProjection relatedWorkItem(const WorkItemID& id, const WorkspaceSnapshot& snapshot) {
    const auto item = snapshot.workItems.find(id);
    const Blocker* held = blocker(snapshot, id);
    return RelatedWorkItemProjection::make(id, item == snapshot.workItems.end() ? nullptr : &item->second,
                                           held ? std::optional<std::string>(held->title) : std::nullopt);
}

// One row per id in the given order, so repeated or unknown ids keep their place.
std::vector<RelatedWorkItemProjection> relatedWorkItems(const std::vector<WorkItemID>& ids,
                                                        const WorkspaceSnapshot& snapshot) {
    std::vector<RelatedWorkItemProjection> rows;
    rows.reserve(ids.size());
    for (const auto& id : ids) rows.push_back(relatedWorkItem(id, snapshot));
    return rows;
}

}  // namespace

std::optional<TaskDetailProjection> taskDetail(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return std::nullopt;
    const WorkItem& item = found->second;
    // A local, non-const copy, because its two lists are moved into the detail below; don't read
    // them from it after that.
    WorkspaceVocabularyProjection vocabulary = workspaceVocabulary(snapshot);

    TaskDetailProjection detail;
    detail.id = item.id;
    if (const Blocker* held = blocker(snapshot, item.id)) {
        std::optional<PersonReferenceProjection> owner;
        if (held->ownerID) {
            // When the owner's id finds no person, the blocker is still shown, just without an
            // owner.
            auto owners = personReferences(snapshot, {*held->ownerID});
            if (!owners.empty()) owner = std::move(owners.front());
        }
        detail.blocker = BlockerDetailProjection::make(held->kind, held->reason, std::move(owner));
    }
    detail.blockerKindOptions = std::move(vocabulary.blockerKindOptions);
    detail.affectedPeople = personReferences(snapshot, item.affectedPersonIDs);
    detail.personCandidates = std::move(vocabulary.personCandidates);
    detail.dependencies = relatedWorkItems(item.dependencyIDs, snapshot);
    detail.downstream = relatedWorkItems(item.downstreamIDs, snapshot);
    if (const auto target = blockedItemUnblockedBy(snapshot, item.id)) {
        detail.unblocks = relatedWorkItem(*target, snapshot);
    }

    // The links run from the unblocking task to the blocked one, so finding the unblockers means
    // scanning them all for this task as the target. With links A to C and B to C, the detail of C
    // collects A and B. The sort then makes the row order independent of the container's iteration
    // order.
    std::vector<WorkItemID> unblockers;
    for (const auto& [unblocking, blocked] : snapshot.unblockingLinks) {
        if (blocked == item.id) unblockers.push_back(unblocking);
    }
    // Code point order of the identifier texts, which UTF-8 byte order is.
    std::sort(unblockers.begin(), unblockers.end(),
              [](const WorkItemID& lhs, const WorkItemID& rhs) { return lhs.rawValue < rhs.rawValue; });
    detail.unblockedBy = relatedWorkItems(unblockers, snapshot);

    for (const Assumption* assumption : orderedAssumptionPointersLinkedTo(snapshot, item.id)) {
        // Expired assumptions are left out; the others keep the order the query gave them.
        if (std::holds_alternative<AssumptionState::Expired>(assumption->state.value)) continue;
        detail.assumptions.push_back(AssumptionRowProjection::make(*assumption, snapshot));
    }
    return detail;
}

WorkspaceVocabularyProjection workspaceVocabulary(const WorkspaceSnapshot& snapshot) {
    WorkspaceVocabularyProjection vocabulary;
    for (const BlockerKind kind : allCases<BlockerKind>()) {
        vocabulary.blockerKindOptions.push_back(BlockerKindOptionProjection::of(kind));
    }
    // Sorts pointers rather than whole Person values. They point into snapshot.people, so they
    // hold only while the snapshot is unchanged, which is long enough for this call.
    std::vector<const Person*> sorted;
    sorted.reserve(snapshot.people.size());
    for (const auto& [id, person] : snapshot.people) sorted.push_back(&person);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Person* lhs, const Person* rhs) {
        // Zero means the names tie, and then the id decides. Two people both named Ana thus keep a
        // fixed order, whatever order the people container yields.
        if (const int byName = identifier_text_order::compare(lhs->name, rhs->name); byName != 0) return byName < 0;
        return identifier_text_order::less(lhs->id.rawValue, rhs->id.rawValue);
    });
    vocabulary.personCandidates.reserve(sorted.size());
    for (const Person* person : sorted) vocabulary.personCandidates.push_back(PersonReferenceProjection::of(*person));
    return vocabulary;
}

// Needs only a successful resolve, whereas headsUp also requires the resolved viewer to have a
// person.
std::optional<ViewerProjection> viewer(const WorkspaceSnapshot& snapshot, const WorkspaceViewer::AccountContext& account,
                                       const std::string& localeIdentifier) {
    const auto resolved = WorkspaceViewer::resolve(snapshot, account, localeIdentifier);
    if (!resolved) return std::nullopt;
    return ViewerProjection::of(*resolved);
}

}  // namespace dovede::ProjectionFactory
