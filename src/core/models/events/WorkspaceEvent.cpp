/*
 * Gives the event union its compiled parts: the type names, the hash of each kind and the
 * accessors for the members the kinds have in common. A name is found by the position of the held
 * kind, while the accessors visit the held struct and read the member of the same name. The kind
 * order in WorkspaceEvent.hpp therefore has to stay in step with the name table here.
 */
#include "core/models/events/WorkspaceEvent.hpp"

#include <array>

#include "core/support/types/CaseUnionMembers.hpp"

namespace dovede {

// The one explicit instantiation behind the header's extern template declaration; without it,
// members of the union that other sources rely on would be missing at link time. The members'
// definitions must be visible here, hence the CaseUnionMembers include.
template struct CaseUnion<events::WorkspaceEventKinds>;

namespace {

// In the order of the union's kinds.
constexpr std::array<std::string_view, WorkspaceEvent::caseCount> eventTypeNames{
    "agentTaskUpdated",
    "workspaceLoaded",
    "workItemCreated",
    "completedWorkItemsDeleted",
    "workItemsDeleted",
    "workItemsRestored",
    "workItemClaimed",
    "workItemReleased",
    "workItemTextUpdated",
    "workItemDetailsUpdated",
    "itemMoved",
    "blockerUpdated",
    "blockerCleared",
    "unblockingTaskLinked",
    "decisionRequested",
    "personUpserted",
    "affectedPeopleAssigned",
    "meetingUpserted",
    "meetingLinked",
    "meetingUnlinked",
    "suggestedRecoveryUpdated",
    "attachmentAdded",
    "attachmentRemoved",
    "attachmentStoragePromoted",
    "assumptionCreated",
    "assumptionChallenged",
    "assumptionCommented",
    "assumptionEscalated",
    "assumptionResolved",
    "assumptionExpired",
};

}  // namespace

// Looks the name up by position: ItemMoved is the eleventh kind, index 10, and gives "itemMoved".
// The array size is fixed by caseCount, so an extra name fails to compile, but a forgotten one
// leaves an empty name at the end. The returned view points at a literal and outlives the event.
std::string_view WorkspaceEvent::eventType() const { return eventTypeNames[value.index()]; }

namespace events {

// Each hash lists its members by hand, while equality is defaulted and picks up new members by
// itself. A member added to a struct should be added here too; leaving it out keeps equal events
// hashing equally but makes collisions likelier.
std::size_t AgentTaskUpdated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, change).finalize();
}
std::size_t WorkspaceLoaded::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, people, workItems, meetings).finalize();
}
std::size_t WorkItemCreated::hashValue() const { return Hasher{}.combineAll(id, commandID, at, item).finalize(); }
// This kind, WorkItemsDeleted and WorkItemsRestored feed the same members to the hasher, so the
// struct hash alone does not tell them apart.
std::size_t CompletedWorkItemsDeleted::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, items).finalize();
}
std::size_t WorkItemsDeleted::hashValue() const { return Hasher{}.combineAll(id, commandID, at, items).finalize(); }
std::size_t WorkItemsRestored::hashValue() const { return Hasher{}.combineAll(id, commandID, at, items).finalize(); }
std::size_t WorkItemClaimed::hashValue() const { return Hasher{}.combineAll(id, commandID, at, itemID).finalize(); }
// An unknown cause was read as absent, so it is also hashed as absent.
std::size_t WorkItemReleased::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, reason, cause).finalize();
}
std::size_t WorkItemTextUpdated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, title, summary).finalize();
}
std::size_t WorkItemDetailsUpdated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, title, summary, status, suggestedRecovery, dependencyDeltaV2).finalize();
}
std::size_t ItemMoved::hashValue() const { return Hasher{}.combineAll(id, commandID, at, itemID, status).finalize(); }
std::size_t BlockerUpdated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, blocker).finalize();
}
std::size_t BlockerCleared::hashValue() const { return Hasher{}.combineAll(id, commandID, at, itemID).finalize(); }
std::size_t UnblockingTaskLinked::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, blockedItemID).finalize();
}
std::size_t DecisionRequested::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, reason).finalize();
}
std::size_t PersonUpserted::hashValue() const { return Hasher{}.combineAll(id, commandID, at, person).finalize(); }
std::size_t AffectedPeopleAssigned::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, peopleIDs).finalize();
}
std::size_t MeetingUpserted::hashValue() const { return Hasher{}.combineAll(id, commandID, at, meeting).finalize(); }
std::size_t MeetingLinked::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, meetingID).finalize();
}
std::size_t MeetingUnlinked::hashValue() const { return Hasher{}.combineAll(id, commandID, at, itemID).finalize(); }
std::size_t SuggestedRecoveryUpdated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, suggestedRecovery).finalize();
}
std::size_t AttachmentAdded::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, attachment).finalize();
}
std::size_t AttachmentRemoved::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, attachmentID).finalize();
}
std::size_t AttachmentStoragePromoted::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, itemID, attachment).finalize();
}
std::size_t AssumptionCreated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumption).finalize();
}
std::size_t AssumptionChallenged::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumptionID, challengeID, type, actorID, reason).finalize();
}
std::size_t AssumptionCommented::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumptionID, threadEntryID, actorID, comment).finalize();
}
std::size_t AssumptionEscalated::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumptionID, actorID, note).finalize();
}
std::size_t AssumptionResolved::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumptionID, actorID, outcome, note).finalize();
}
std::size_t AssumptionExpired::hashValue() const {
    return Hasher{}.combineAll(id, commandID, at, assumptionID, actorID, note).finalize();
}

}  // namespace events

// The explicit return type matters: a plain lambda would return a copy, and the method would hand
// out a reference to a temporary. The reference is valid only while the event lives and keeps its
// current value.
const WorkspaceEventID& WorkspaceEvent::id() const {
    return std::visit([](const auto& event) -> const WorkspaceEventID& { return event.id; }, value);
}

// Compiles only if every kind has a commandID member, so a new kind without one is rejected here.
const WorkspaceCommandID& WorkspaceEvent::commandID() const {
    return std::visit([](const auto& event) -> const WorkspaceCommandID& { return event.commandID; }, value);
}

// Returns by value, so no return type is spelled out; std::visit needs the same type from each
// kind, which holds as long as every at is an Instant.
Instant WorkspaceEvent::occurredAt() const {
    return std::visit([](const auto& event) { return event.at; }, value);
}

}  // namespace dovede
