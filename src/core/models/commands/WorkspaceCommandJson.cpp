/*
 * Maps every command case to and from JSON by means of one table per case. Each CaseCodec
 * specialisation pairs the case's key with a tuple of labels and member pointers, and the two
 * functions at the end hand the whole union to the generic record-union coder, which works from
 * those tables. No case has reading or writing code of its own, so a change to a command's JSON is
 * a change to its table. The labels are plain strings, separate from the C++ member names, and the
 * compiler does not check that the two agree.
 */
#include "core/models/commands/WorkspaceCommandJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/blockers/BlockerWhoJson.hpp"
#include "core/models/attachments/TaskAttachmentJson.hpp"
#include "core/models/workspace/WorkItemJson.hpp"

// {"caseName": {"commandID": …, field: …}}: the fields under their labels, optional ones
// only when present. Reading counts only members named after a case, and inside the case
// object only members named after a field. The case name is also the kind's raw value.
namespace dovede::json {

// The smallest table, with the command identifier as its only field. The tables use a tuple
// because field() is given member pointers of different types, which one array could not hold.
// Being constexpr, key and fields exist at compile time and need no set-up before the first
// command is coded.
template <>
struct CaseCodec<commands::LoadSampleWorkspace> {
    static constexpr std::string_view key = "loadSampleWorkspace";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::LoadSampleWorkspace::commandID),
    };
};

// There is no label for the new work item's identifier, because that comes from
// WorkspaceCommandContext::workItemID when the command is validated.
template <>
struct CaseCodec<commands::CreateWorkItem> {
    static constexpr std::string_view key = "createWorkItem";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CreateWorkItem::commandID),
        field("title", &commands::CreateWorkItem::title),
        field("summary", &commands::CreateWorkItem::summary),
        field("status", &commands::CreateWorkItem::status),
        field("suggestedRecovery", &commands::CreateWorkItem::suggestedRecovery),
    };
};

// The key begins with the whole of createWorkItem's key, so only the entire name tells the two
// cases apart. The object has lane in place of status, and a status member inside it is ignored.
template <>
struct CaseCodec<commands::CreateWorkItemInLane> {
    static constexpr std::string_view key = "createWorkItemInLane";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CreateWorkItemInLane::commandID),
        field("title", &commands::CreateWorkItemInLane::title),
        field("summary", &commands::CreateWorkItemInLane::summary),
        field("lane", &commands::CreateWorkItemInLane::lane),
        field("suggestedRecovery", &commands::CreateWorkItemInLane::suggestedRecovery),
    };
};

// Extends the createWorkItem fields with three for the blocker. Their labels carry the blocker
// prefix, unlike kind, reason and ownerID in updateBlocker, so the blocker members of the two
// objects are not interchangeable.
template <>
struct CaseCodec<commands::CreateWorkItemWithBlocker> {
    static constexpr std::string_view key = "createWorkItemWithBlocker";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CreateWorkItemWithBlocker::commandID),
        field("title", &commands::CreateWorkItemWithBlocker::title),
        field("summary", &commands::CreateWorkItemWithBlocker::summary),
        field("status", &commands::CreateWorkItemWithBlocker::status),
        field("suggestedRecovery", &commands::CreateWorkItemWithBlocker::suggestedRecovery),
        field("blockerKind", &commands::CreateWorkItemWithBlocker::blockerKind),
        field("blockerReason", &commands::CreateWorkItemWithBlocker::blockerReason),
        field("blockerOwnerID", &commands::CreateWorkItemWithBlocker::blockerOwnerID),
    };
};

// The lane form of the case above: lane replaces status, and blockerWho with blockerWhat replaces
// blockerReason with blockerOwnerID. sharedServerEquivalent() turns it into the status form for
// the workspace server.
template <>
struct CaseCodec<commands::CreateWorkItemInLaneWithBlocker> {
    static constexpr std::string_view key = "createWorkItemInLaneWithBlocker";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CreateWorkItemInLaneWithBlocker::commandID),
        field("title", &commands::CreateWorkItemInLaneWithBlocker::title),
        field("summary", &commands::CreateWorkItemInLaneWithBlocker::summary),
        field("lane", &commands::CreateWorkItemInLaneWithBlocker::lane),
        field("suggestedRecovery", &commands::CreateWorkItemInLaneWithBlocker::suggestedRecovery),
        field("blockerKind", &commands::CreateWorkItemInLaneWithBlocker::blockerKind),
        field("blockerWho", &commands::CreateWorkItemInLaneWithBlocker::blockerWho),
        field("blockerWhat", &commands::CreateWorkItemInLaneWithBlocker::blockerWhat),
    };
};

// Uses the singular label itemID for one work item; deleteWorkItems below uses itemIDs, and
// neither case counts the other's label.
template <>
struct CaseCodec<commands::DeleteCompletedWorkItem> {
    static constexpr std::string_view key = "deleteCompletedWorkItem";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::DeleteCompletedWorkItem::commandID),
        field("itemID", &commands::DeleteCompletedWorkItem::itemID),
    };
};

// One command identifier covers the whole group of work items, so the group is a single request
// however many identifiers it lists.
template <>
struct CaseCodec<commands::DeleteWorkItems> {
    static constexpr std::string_view key = "deleteWorkItems";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::DeleteWorkItems::commandID),
        field("itemIDs", &commands::DeleteWorkItems::itemIDs),
    };
};

// Lists no work items, so the JSON alone does not tell which ones are affected; that depends on
// the snapshot the command meets.
template <>
struct CaseCodec<commands::ClearCompletedWorkItems> {
    static constexpr std::string_view key = "clearCompletedWorkItems";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ClearCompletedWorkItems::commandID),
    };
};

// Carries items rather than identifiers, so what is to be restored travels inside the command.
// Their form in JSON is not set by this table, and a change to how a work item is coded also
// changes this command.
template <>
struct CaseCodec<commands::RestoreWorkItems> {
    static constexpr std::string_view key = "restoreWorkItems";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::RestoreWorkItems::commandID),
        field("items", &commands::RestoreWorkItems::items),
    };
};

// Has the same two labels as releaseWorkItem, so the key is the only thing in the JSON that
// separates claiming from releasing.
template <>
struct CaseCodec<commands::ClaimWorkItem> {
    static constexpr std::string_view key = "claimWorkItem";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ClaimWorkItem::commandID),
        field("itemID", &commands::ClaimWorkItem::itemID),
    };
};

// Names the work item but no person, so the JSON does not say who releases it.
template <>
struct CaseCodec<commands::ReleaseWorkItem> {
    static constexpr std::string_view key = "releaseWorkItem";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ReleaseWorkItem::commandID),
        field("itemID", &commands::ReleaseWorkItem::itemID),
    };
};

// Covers title and summary only. A status or suggestedRecovery member placed in this object is
// ignored when read; updateWorkItemDetails is the case that takes them.
template <>
struct CaseCodec<commands::UpdateWorkItemText> {
    static constexpr std::string_view key = "updateWorkItemText";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateWorkItemText::commandID),
        field("itemID", &commands::UpdateWorkItemText::itemID),
        field("title", &commands::UpdateWorkItemText::title),
        field("summary", &commands::UpdateWorkItemText::summary),
    };
};

// Its fields are those of createWorkItem plus itemID, which names the existing work item to
// change.
template <>
struct CaseCodec<commands::UpdateWorkItemDetails> {
    static constexpr std::string_view key = "updateWorkItemDetails";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateWorkItemDetails::commandID),
        field("itemID", &commands::UpdateWorkItemDetails::itemID),
        field("title", &commands::UpdateWorkItemDetails::title),
        field("summary", &commands::UpdateWorkItemDetails::summary),
        field("status", &commands::UpdateWorkItemDetails::status),
        field("suggestedRecovery", &commands::UpdateWorkItemDetails::suggestedRecovery),
    };
};

// Holds one dependencyIDs member for the work item, with no separate labels for identifiers to add
// and identifiers to remove.
template <>
struct CaseCodec<commands::UpdateWorkItemDependencies> {
    static constexpr std::string_view key = "updateWorkItemDependencies";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateWorkItemDependencies::commandID),
        field("itemID", &commands::UpdateWorkItemDependencies::itemID),
        field("dependencyIDs", &commands::UpdateWorkItemDependencies::dependencyIDs),
    };
};

// A move is written as {"moveItem": {"commandID": …, "itemID": …, "status": …}}, with the target
// status but not the one the work item leaves.
template <>
struct CaseCodec<commands::MoveItem> {
    static constexpr std::string_view key = "moveItem";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::MoveItem::commandID),
        field("itemID", &commands::MoveItem::itemID),
        field("status", &commands::MoveItem::status),
    };
};

// Differs from moveItem in its last label, lane instead of status, so the two objects cannot stand
// in for each other under the wrong key.
template <>
struct CaseCodec<commands::MoveItemToLane> {
    static constexpr std::string_view key = "moveItemToLane";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::MoveItemToLane::commandID),
        field("itemID", &commands::MoveItemToLane::itemID),
        field("lane", &commands::MoveItemToLane::lane),
    };
};

// Describes the blocker by reason and ownerID, while updateBlockerFields describes it by who and
// what. Members of one form are ignored inside the other.
template <>
struct CaseCodec<commands::UpdateBlocker> {
    static constexpr std::string_view key = "updateBlocker";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateBlocker::commandID),
        field("itemID", &commands::UpdateBlocker::itemID),
        field("kind", &commands::UpdateBlocker::kind),
        field("reason", &commands::UpdateBlocker::reason),
        field("ownerID", &commands::UpdateBlocker::ownerID),
    };
};

// Keeps who and what as separate members, so they can be read back apart; in updateBlocker there
// is only the one reason.
template <>
struct CaseCodec<commands::UpdateBlockerFields> {
    static constexpr std::string_view key = "updateBlockerFields";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateBlockerFields::commandID),
        field("itemID", &commands::UpdateBlockerFields::itemID),
        field("kind", &commands::UpdateBlockerFields::kind),
        field("who", &commands::UpdateBlockerFields::who),
        field("what", &commands::UpdateBlockerFields::what),
    };
};

// The work item alone identifies the blocker to clear, and the table has no label for a blocker
// identifier.
template <>
struct CaseCodec<commands::ClearBlocker> {
    static constexpr std::string_view key = "clearBlocker";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ClearBlocker::commandID),
        field("itemID", &commands::ClearBlocker::itemID),
    };
};

// Both itemID and blockedItemID name work items, and only the labels tell their roles apart.
// Exchanging the two member pointers would reverse the link in every command read or written by
// the other side.
template <>
struct CaseCodec<commands::LinkUnblockingTask> {
    static constexpr std::string_view key = "linkUnblockingTask";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::LinkUnblockingTask::commandID),
        field("itemID", &commands::LinkUnblockingTask::itemID),
        field("blockedItemID", &commands::LinkUnblockingTask::blockedItemID),
    };
};

// Has reason but no kind, unlike updateBlocker, so the key itself is what tells the reader the
// nature of the request.
template <>
struct CaseCodec<commands::MarkDecisionNeeded> {
    static constexpr std::string_view key = "markDecisionNeeded";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::MarkDecisionNeeded::commandID),
        field("itemID", &commands::MarkDecisionNeeded::itemID),
        field("reason", &commands::MarkDecisionNeeded::reason),
    };
};

// For a person not yet known, personID is empty and its member is left out of the JSON; reading
// such an object gives an empty personID again, which is what asks for a new person.
template <>
struct CaseCodec<commands::UpsertPerson> {
    static constexpr std::string_view key = "upsertPerson";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpsertPerson::commandID),
        field("personID", &commands::UpsertPerson::personID),
        field("name", &commands::UpsertPerson::name),
        field("role", &commands::UpsertPerson::role),
        field("email", &commands::UpsertPerson::email),
    };
};

// Takes the name alone, so a rename says nothing about role or email; those labels exist only in
// upsertPerson.
template <>
struct CaseCodec<commands::RenamePerson> {
    static constexpr std::string_view key = "renamePerson";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::RenamePerson::commandID),
        field("personID", &commands::RenamePerson::personID),
        field("name", &commands::RenamePerson::name),
    };
};

// Uses peopleIDs where createAssumption uses affectedPersonIDs; the labels follow the members of
// each struct and are not uniform across cases.
template <>
struct CaseCodec<commands::AssignAffectedPeople> {
    static constexpr std::string_view key = "assignAffectedPeople";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::AssignAffectedPeople::commandID),
        field("itemID", &commands::AssignAffectedPeople::itemID),
        field("peopleIDs", &commands::AssignAffectedPeople::peopleIDs),
    };
};

// As with upsertPerson, a missing meetingID asks for a new meeting, whose identifier comes from
// the command context and never from this object.
template <>
struct CaseCodec<commands::UpsertMeeting> {
    static constexpr std::string_view key = "upsertMeeting";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpsertMeeting::commandID),
        field("meetingID", &commands::UpsertMeeting::meetingID),
        field("title", &commands::UpsertMeeting::title),
        field("effect", &commands::UpsertMeeting::effect),
        field("relatedItemIDs", &commands::UpsertMeeting::relatedItemIDs),
        field("startsAt", &commands::UpsertMeeting::startsAt),
        field("durationMinutes", &commands::UpsertMeeting::durationMinutes),
        field("summary", &commands::UpsertMeeting::summary),
    };
};

// Needs both identifiers to name the link, whereas unlinkMeeting below needs only the work item.
template <>
struct CaseCodec<commands::LinkMeeting> {
    static constexpr std::string_view key = "linkMeeting";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::LinkMeeting::commandID),
        field("itemID", &commands::LinkMeeting::itemID),
        field("meetingID", &commands::LinkMeeting::meetingID),
    };
};

// Has no meetingID label, so the JSON does not record which meeting is being detached, and such a
// member would be ignored.
template <>
struct CaseCodec<commands::UnlinkMeeting> {
    static constexpr std::string_view key = "unlinkMeeting";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UnlinkMeeting::commandID),
        field("itemID", &commands::UnlinkMeeting::itemID),
    };
};

// Changes one text that createWorkItem and updateWorkItemDetails also carry, under the same label
// in all three.
template <>
struct CaseCodec<commands::UpdateSuggestedRecovery> {
    static constexpr std::string_view key = "updateSuggestedRecovery";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::UpdateSuggestedRecovery::commandID),
        field("itemID", &commands::UpdateSuggestedRecovery::itemID),
        field("suggestedRecovery", &commands::UpdateSuggestedRecovery::suggestedRecovery),
    };
};

// Carries the attachment itself, while removal carries only its identifier. The attachmentID and
// attachmentBlobID minted in the command context have no labels of their own here.
template <>
struct CaseCodec<commands::AddAttachment> {
    static constexpr std::string_view key = "addAttachment";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::AddAttachment::commandID),
        field("itemID", &commands::AddAttachment::itemID),
        field("attachment", &commands::AddAttachment::attachment),
    };
};

// Names both the work item and the attachment, so the request does not rely on the attachment
// identifier alone to find the owner.
template <>
struct CaseCodec<commands::RemoveAttachment> {
    static constexpr std::string_view key = "removeAttachment";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::RemoveAttachment::commandID),
        field("itemID", &commands::RemoveAttachment::itemID),
        field("attachmentID", &commands::RemoveAttachment::attachmentID),
    };
};

// Has createdBy where the later assumption cases have actorID, and no assumptionID, since the new
// identifier is supplied by the command context.
template <>
struct CaseCodec<commands::CreateAssumption> {
    static constexpr std::string_view key = "createAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CreateAssumption::commandID),
        field("title", &commands::CreateAssumption::title),
        field("description", &commands::CreateAssumption::description),
        field("createdBy", &commands::CreateAssumption::createdBy),
        field("linkedWorkItemIDs", &commands::CreateAssumption::linkedWorkItemIDs),
        field("linkedMeetingID", &commands::CreateAssumption::linkedMeetingID),
        field("affectedPersonIDs", &commands::CreateAssumption::affectedPersonIDs),
        field("expiresAt", &commands::CreateAssumption::expiresAt),
    };
};

// The challenge's own identifier is not in the object; the context supplies it as challengeID. The
// assumptionID here names the assumption being challenged.
template <>
struct CaseCodec<commands::ChallengeAssumption> {
    static constexpr std::string_view key = "challengeAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ChallengeAssumption::commandID),
        field("assumptionID", &commands::ChallengeAssumption::assumptionID),
        field("type", &commands::ChallengeAssumption::type),
        field("actorID", &commands::ChallengeAssumption::actorID),
        field("reason", &commands::ChallengeAssumption::reason),
    };
};

// Its text is labelled comment, not note as in the three cases below, so a note member would be
// ignored here.
template <>
struct CaseCodec<commands::CommentOnAssumption> {
    static constexpr std::string_view key = "commentOnAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::CommentOnAssumption::commandID),
        field("assumptionID", &commands::CommentOnAssumption::assumptionID),
        field("actorID", &commands::CommentOnAssumption::actorID),
        field("comment", &commands::CommentOnAssumption::comment),
    };
};

// Shares all four labels with expireAssumption; only the key tells the two requests apart.
template <>
struct CaseCodec<commands::EscalateAssumption> {
    static constexpr std::string_view key = "escalateAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::EscalateAssumption::commandID),
        field("assumptionID", &commands::EscalateAssumption::assumptionID),
        field("actorID", &commands::EscalateAssumption::actorID),
        field("note", &commands::EscalateAssumption::note),
    };
};

// The one case with an outcome, which stands beside the note rather than inside its text.
template <>
struct CaseCodec<commands::ResolveAssumption> {
    static constexpr std::string_view key = "resolveAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ResolveAssumption::commandID),
        field("assumptionID", &commands::ResolveAssumption::assumptionID),
        field("actorID", &commands::ResolveAssumption::actorID),
        field("outcome", &commands::ResolveAssumption::outcome),
        field("note", &commands::ResolveAssumption::note),
    };
};

// Carries an actorID like the other changes to an existing assumption, so an expiry too is a
// request attributed to someone.
template <>
struct CaseCodec<commands::ExpireAssumption> {
    static constexpr std::string_view key = "expireAssumption";
    static constexpr auto fields = std::tuple{
        field("commandID", &commands::ExpireAssumption::commandID),
        field("assumptionID", &commands::ExpireAssumption::assumptionID),
        field("actorID", &commands::ExpireAssumption::actorID),
        field("note", &commands::ExpireAssumption::note),
    };
};
// Passes the bare variant, not the WorkspaceCommand around it. The tables must stay above these
// two functions, because an explicit specialisation has to be declared before the first use that
// would instantiate it.
Json Codec<WorkspaceCommand>::encode(const WorkspaceCommand& command) { return encodeRecordUnion(command.value); }

// The result type is named explicitly because the Json argument gives the compiler nothing to
// deduce it from.
WorkspaceCommand Codec<WorkspaceCommand>::decode(const Json& json) { return decodeRecordUnion<WorkspaceCommand>(json); }

}  // namespace dovede::json
