/*
 * Gives the command cases their hashes and lets callers ask any command for its identifier and
 * kind without knowing which case it holds. Each hashValue() feeds the fields of its own case to a
 * Hasher, command identifier first. id() and kind() visit the variant in value and read the
 * same-named member of whichever case is active, so they need no switch and no table of cases.
 */
#include "core/models/commands/WorkspaceCommand.hpp"

#include "core/support/types/CaseUnionMembers.hpp"

namespace dovede {

// The one explicit instantiation that answers the extern template declaration in
// WorkspaceCommand.hpp. Files that include that header rely on it when linking, so removing it
// leaves them with undefined symbols.
template struct CaseUnion<commands::WorkspaceCommandCases>;

namespace commands {

// A hash must take in only fields that equality compares, or two equal commands could hash
// differently. A compared field left out here keeps the hash valid but makes unequal commands
// collide, so a new field belongs in both places.
std::size_t LoadSampleWorkspace::hashValue() const { return Hasher{}.combineAll(commandID).finalize(); }
std::size_t CreateWorkItem::hashValue() const {
    return Hasher{}.combineAll(commandID, title, summary, status, suggestedRecovery).finalize();
}
// Hashes lane where CreateWorkItem hashes status; the other four inputs stand in the same
// positions.
std::size_t CreateWorkItemInLane::hashValue() const {
    return Hasher{}.combineAll(commandID, title, summary, lane, suggestedRecovery).finalize();
}
std::size_t CreateWorkItemWithBlocker::hashValue() const {
    return Hasher{}.combineAll(commandID, title, summary, status, suggestedRecovery, blockerKind, blockerReason, blockerOwnerID).finalize();
}
std::size_t CreateWorkItemInLaneWithBlocker::hashValue() const {
    return Hasher{}.combineAll(commandID, title, summary, lane, suggestedRecovery, blockerKind, blockerWho, blockerWhat).finalize();
}
std::size_t DeleteCompletedWorkItem::hashValue() const { return Hasher{}.combineAll(commandID, itemID).finalize(); }
std::size_t DeleteWorkItems::hashValue() const { return Hasher{}.combineAll(commandID, itemIDs).finalize(); }
std::size_t ClearCompletedWorkItems::hashValue() const { return Hasher{}.combineAll(commandID).finalize(); }
std::size_t RestoreWorkItems::hashValue() const { return Hasher{}.combineAll(commandID, items).finalize(); }
// The kind of command is no input here: ReleaseWorkItem below combines the same two fields, so
// this value alone does not tell a claim from a release.
std::size_t ClaimWorkItem::hashValue() const { return Hasher{}.combineAll(commandID, itemID).finalize(); }
std::size_t ReleaseWorkItem::hashValue() const { return Hasher{}.combineAll(commandID, itemID).finalize(); }
std::size_t UpdateWorkItemText::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, title, summary).finalize();
}
std::size_t UpdateWorkItemDetails::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, title, summary, status, suggestedRecovery).finalize();
}
std::size_t UpdateWorkItemDependencies::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, dependencyIDs).finalize();
}
std::size_t MoveItem::hashValue() const { return Hasher{}.combineAll(commandID, itemID, status).finalize(); }
std::size_t MoveItemToLane::hashValue() const { return Hasher{}.combineAll(commandID, itemID, lane).finalize(); }
std::size_t UpdateBlocker::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, kind, reason, ownerID).finalize();
}
std::size_t UpdateBlockerFields::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, kind, who, what).finalize();
}
std::size_t ClearBlocker::hashValue() const { return Hasher{}.combineAll(commandID, itemID).finalize(); }
std::size_t LinkUnblockingTask::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, blockedItemID).finalize();
}
std::size_t MarkDecisionNeeded::hashValue() const { return Hasher{}.combineAll(commandID, itemID, reason).finalize(); }
// An absent personID or email is still handed to the Hasher as an empty optional, so each field
// keeps its position in the sequence.
std::size_t UpsertPerson::hashValue() const {
    return Hasher{}.combineAll(commandID, personID, name, role, email).finalize();
}
std::size_t RenamePerson::hashValue() const { return Hasher{}.combineAll(commandID, personID, name).finalize(); }
std::size_t AssignAffectedPeople::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, peopleIDs).finalize();
}
std::size_t UpsertMeeting::hashValue() const {
    return Hasher{}.combineAll(commandID, meetingID, title, effect, relatedItemIDs, startsAt, durationMinutes, summary).finalize();
}
std::size_t LinkMeeting::hashValue() const { return Hasher{}.combineAll(commandID, itemID, meetingID).finalize(); }
std::size_t UnlinkMeeting::hashValue() const { return Hasher{}.combineAll(commandID, itemID).finalize(); }
std::size_t UpdateSuggestedRecovery::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, suggestedRecovery).finalize();
}
std::size_t AddAttachment::hashValue() const { return Hasher{}.combineAll(commandID, itemID, attachment).finalize(); }
std::size_t RemoveAttachment::hashValue() const {
    return Hasher{}.combineAll(commandID, itemID, attachmentID).finalize();
}
std::size_t CreateAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, title, description, createdBy, linkedWorkItemIDs, linkedMeetingID, affectedPersonIDs, expiresAt).finalize();
}
std::size_t ChallengeAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, assumptionID, type, actorID, reason).finalize();
}
std::size_t CommentOnAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, assumptionID, actorID, comment).finalize();
}
std::size_t EscalateAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, assumptionID, actorID, note).finalize();
}
std::size_t ResolveAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, assumptionID, actorID, outcome, note).finalize();
}
std::size_t ExpireAssumption::hashValue() const {
    return Hasher{}.combineAll(commandID, assumptionID, actorID, note).finalize();
}

}  // namespace commands

const WorkspaceCommandID& WorkspaceCommand::id() const {
    // The lambda spells out its reference return type because a plain lambda would deduce a value,
    // and id() would then return a reference to a temporary. The reference points into this
    // command, so it is valid only until the command is destroyed or given another value.
    return std::visit([](const auto& command) -> const WorkspaceCommandID& { return command.commandID; }, value);
}

WorkspaceCommandKind WorkspaceCommand::kind() const {
    // Reads the static commandKind through the instance, so the result depends on the active type
    // alone and not on its fields. A case without a commandKind member fails to compile here.
    return std::visit([](const auto& command) { return command.commandKind; }, value);
}

}  // namespace dovede
