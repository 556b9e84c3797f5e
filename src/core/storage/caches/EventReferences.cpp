/*
 * Reduces one workspace event to the identifiers it names, two flags and a lifecycle mark. The
 * constructor visits the event's value, and the handler for its kind fills the members, partly
 * through the helpers above it. The sets merge repeats, while the lifecycle lists keep the event's
 * own order. The lifecycle stays None unless a handler sets it.
 */
#include "core/storage/caches/EventReferences.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

namespace {

using Event = WorkspaceEvent;

void addPeople(EventReferences& refs, const std::vector<PersonID>& people) { refs.personIDs.insert(people.begin(), people.end()); }

// The items of a deletion or restoration, with their affected people.
std::vector<WorkItemID> addItems(EventReferences& refs, const std::vector<WorkItem>& items) {
    // Gives two results at once: the sets in refs are filled on the way, and the returned list
    // becomes the identifiers of the lifecycle mark.
    std::vector<WorkItemID> ids;
    for (const auto& item : items) {
        refs.itemIDs.insert(item.id);
        addPeople(refs, item.affectedPersonIDs);
        ids.push_back(item.id);
    }
    return ids;
}

// An event without an actor still names its assumption; only the person is left out.
void addAssumptionActor(EventReferences& refs, const AssumptionID& id, const std::optional<PersonID>& actor) {
    refs.assumptionIDs.insert(id);
    if (actor) refs.personIDs.insert(*actor);
}

}  // namespace

// A handler for an exact kind wins over the generic one at the end. A new event kind therefore
// lands in the generic handler unless it gets its own, and compiles there only if it has an
// itemID. A person upsert leaves everything empty, so a caller interested in that person has to
// read the event itself.
EventReferences::EventReferences(const WorkspaceEvent& of) {
    std::visit(
        Overloaded{
            [&](const Event::AgentTaskUpdated& e) {
                itemIDs.insert(e.itemID);
                // A coordination request ties two tasks together: an update of task A that targets
                // task B names both A and B. Other changes, and a coordination without a request,
                // name only the updated task.
                if (const auto* coordination = std::get_if<AgentTaskChange::CoordinationUpdated>(&e.change->value)) {
                    if (coordination->request) itemIDs.insert(WorkItemID(coordination->request->targetTaskID));
                }
            },
            [&](const Event::WorkspaceLoaded& e) {
                isWorkspaceLoaded = true;
                // A load names all its people and items, so whoever keeps the load event and
                // follows its references reaches every one of them.
                for (const auto& person : e.people) personIDs.insert(person.id);
                for (const auto& item : e.workItems) {
                    itemIDs.insert(item.id);
                    addPeople(*this, item.affectedPersonIDs);
                }
            },
            [&](const Event::WorkItemCreated& e) {
                itemIDs.insert(e.item.id);
                addPeople(*this, e.item.affectedPersonIDs);
            },
            [&](const Event::CompletedWorkItemsDeleted& e) { lifecycle = ItemsEnded{addItems(*this, e.items)}; },
            [&](const Event::WorkItemsDeleted& e) { lifecycle = ItemsEnded{addItems(*this, e.items)}; },
            [&](const Event::WorkItemsRestored& e) { lifecycle = ItemsRevived{addItems(*this, e.items)}; },
            [&](const Event::BlockerUpdated& e) {
                itemIDs.insert(e.itemID);
                // A blocker may have no owner, in which case only the item is named.
                if (e.blocker.ownerID) personIDs.insert(*e.blocker.ownerID);
            },
            [&](const Event::UnblockingTaskLinked& e) {
                // Both ends of the link are named, so the event counts for either task.
                itemIDs.insert(e.itemID);
                itemIDs.insert(e.blockedItemID);
            },
            [&](const Event::PersonUpserted&) {},
            [&](const Event::AffectedPeopleAssigned& e) {
                itemIDs.insert(e.itemID);
                addPeople(*this, e.peopleIDs);
            },
            [&](const Event::MeetingUpserted&) { isMeetingEvent = true; },
            [&](const Event::MeetingLinked& e) {
                // Unlike a meeting upsert, a link also names a work item, so it sets both the flag
                // and the identifier.
                itemIDs.insert(e.itemID);
                isMeetingEvent = true;
            },
            [&](const Event::AssumptionCreated& e) {
                assumptionIDs.insert(e.assumption.id);
                addPeople(*this, e.assumption.affectedPersonIDs);
                if (e.assumption.createdBy) personIDs.insert(*e.assumption.createdBy);
            },
            [&](const Event::AssumptionChallenged& e) { addAssumptionActor(*this, e.assumptionID, e.actorID); },
            [&](const Event::AssumptionCommented& e) { addAssumptionActor(*this, e.assumptionID, e.actorID); },
            [&](const Event::AssumptionEscalated& e) { addAssumptionActor(*this, e.assumptionID, e.actorID); },
            [&](const Event::AssumptionResolved& e) {
                addAssumptionActor(*this, e.assumptionID, e.actorID);
                // The assumption also stays in assumptionIDs; the lifecycle only adds that it
                // ended with this event.
                lifecycle = AssumptionsEnded{{e.assumptionID}};
            },
            [&](const Event::AssumptionExpired& e) {
                addAssumptionActor(*this, e.assumptionID, e.actorID);
                lifecycle = AssumptionsEnded{{e.assumptionID}};
            },
            // Every other kind is about its one work item.
            [&](const auto& e) { itemIDs.insert(e.itemID); },
        },
        of.value);
}

}  // namespace dovede
