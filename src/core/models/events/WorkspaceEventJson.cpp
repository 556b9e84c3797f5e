/*
 * Translates workspace events to and from JSON by way of one compile-time table per event kind.
 * Each CaseCodec specialization gives the kind's outer key and a tuple that pairs JSON names with
 * members of the event struct; the functions at the end hand the event's union to the record union
 * helpers, which work from these tables. The tables have to stand before those functions, because
 * a template specialization must be declared before the first use that would instantiate it. The
 * names are the stored form, so changing one cuts off data already written under it.
 */
#include "core/models/events/WorkspaceEventJson.hpp"

#include <string_view>
#include <tuple>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/agents/tasks/AgentTaskChangeJson.hpp"
#include "core/models/assumptions/AssumptionJson.hpp"
#include "core/models/blockers/BlockerJson.hpp"
#include "core/models/blockers/MeetingJson.hpp"
#include "core/models/people/PersonJson.hpp"
#include "core/models/attachments/TaskAttachmentJson.hpp"
#include "core/models/blockers/WorkItemDependencyDeltaV2Json.hpp"
#include "core/models/workspace/WorkItemJson.hpp"

// {"kindName": {"id": …, "commandID": …, "at": …, field: …}}: one form for event logs,
// shared caches and server envelopes. Reading counts only members named after a kind,
// and inside the kind object only members named after a field.
namespace dovede::json {

// Sets the pattern for the other kinds: id, commandID and at come first, then what is particular
// to the kind. For a task change that is the item's identifier and the change, giving
// {"agentTaskUpdated": {"id": …, "commandID": …, "at": …, "itemID": …, "change": …}}.
template <>
struct CaseCodec<events::AgentTaskUpdated> {
    // Spelled out as a literal apart from the struct's name, so the struct can be renamed without
    // altering the JSON.
    static constexpr std::string_view key = "agentTaskUpdated";
    // Each entry binds a JSON name to a pointer to member, and the one table serves both encoding
    // and decoding. A member added to the struct but not here would be lost on a round trip.
    static constexpr auto fields = std::tuple{
        field("id", &events::AgentTaskUpdated::id),
        field("commandID", &events::AgentTaskUpdated::commandID),
        field("at", &events::AgentTaskUpdated::at),
        field("itemID", &events::AgentTaskUpdated::itemID),
        field("change", &events::AgentTaskUpdated::change),
    };
};

// Carries people, work items and meetings as records rather than identifiers, so the object grows
// with the size of the workspace.
template <>
struct CaseCodec<events::WorkspaceLoaded> {
    static constexpr std::string_view key = "workspaceLoaded";
    // The struct's equality covers all six members, so each one needs its entry here for a decoded
    // event to compare equal to the one encoded.
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkspaceLoaded::id),
        field("commandID", &events::WorkspaceLoaded::commandID),
        field("at", &events::WorkspaceLoaded::at),
        field("people", &events::WorkspaceLoaded::people),
        field("workItems", &events::WorkspaceLoaded::workItems),
        field("meetings", &events::WorkspaceLoaded::meetings),
    };
};

// Holds the created item as a whole under "item" and has no separate itemID; code that expects an
// itemID directly inside the object of every kind will not find one here.
template <>
struct CaseCodec<events::WorkItemCreated> {
    static constexpr std::string_view key = "workItemCreated";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemCreated::id),
        field("commandID", &events::WorkItemCreated::commandID),
        field("at", &events::WorkItemCreated::at),
        field("item", &events::WorkItemCreated::item),
    };
};

// Shares its four field names with workItemsDeleted and workItemsRestored below. The objects look
// alike from the inside, and the outer key is what tells the three apart.
template <>
struct CaseCodec<events::CompletedWorkItemsDeleted> {
    static constexpr std::string_view key = "completedWorkItemsDeleted";
    static constexpr auto fields = std::tuple{
        field("id", &events::CompletedWorkItemsDeleted::id),
        field("commandID", &events::CompletedWorkItemsDeleted::commandID),
        field("at", &events::CompletedWorkItemsDeleted::at),
        field("items", &events::CompletedWorkItemsDeleted::items),
    };
};

// A kind of its own beside completedWorkItemsDeleted: merging the two keys would lose which sort
// of deletion was recorded, as no field inside says so.
template <>
struct CaseCodec<events::WorkItemsDeleted> {
    static constexpr std::string_view key = "workItemsDeleted";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemsDeleted::id),
        field("commandID", &events::WorkItemsDeleted::commandID),
        field("at", &events::WorkItemsDeleted::at),
        field("items", &events::WorkItemsDeleted::items),
    };
};

// No field refers to the event that deleted the items; what stands under "items" is all this
// object says about what came back.
template <>
struct CaseCodec<events::WorkItemsRestored> {
    static constexpr std::string_view key = "workItemsRestored";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemsRestored::id),
        field("commandID", &events::WorkItemsRestored::commandID),
        field("at", &events::WorkItemsRestored::at),
        field("items", &events::WorkItemsRestored::items),
    };
};

// Names the item but has no field for who claimed it, so a reader of the JSON has to learn that
// elsewhere.
template <>
struct CaseCodec<events::WorkItemClaimed> {
    static constexpr std::string_view key = "workItemClaimed";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemClaimed::id),
        field("commandID", &events::WorkItemClaimed::commandID),
        field("at", &events::WorkItemClaimed::at),
        field("itemID", &events::WorkItemClaimed::itemID),
    };
};

// Adds a reason and a cause to the fields of a claim. The cause is the one entry in these tables
// made with lenientField instead of field, so it is not handled on the same terms as its
// neighbours; keep that difference when editing the list.
template <>
struct CaseCodec<events::WorkItemReleased> {
    static constexpr std::string_view key = "workItemReleased";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemReleased::id),
        field("commandID", &events::WorkItemReleased::commandID),
        field("at", &events::WorkItemReleased::at),
        field("itemID", &events::WorkItemReleased::itemID),
        field("reason", &events::WorkItemReleased::reason),
        lenientField("cause", &events::WorkItemReleased::cause),
    };
};

// Title and summary appear again in workItemDetailsUpdated, which also carries a status and more.
// Code that looks for text changes in the JSON has to consider both kinds.
template <>
struct CaseCodec<events::WorkItemTextUpdated> {
    static constexpr std::string_view key = "workItemTextUpdated";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemTextUpdated::id),
        field("commandID", &events::WorkItemTextUpdated::commandID),
        field("at", &events::WorkItemTextUpdated::at),
        field("itemID", &events::WorkItemTextUpdated::itemID),
        field("title", &events::WorkItemTextUpdated::title),
        field("summary", &events::WorkItemTextUpdated::summary),
    };
};

// The longest table, with nine entries: the three common ones, the item and five details. The V2
// in dependencyDeltaV2 is part of the JSON name; dropping it would leave stored events with a
// member that no field matches.
template <>
struct CaseCodec<events::WorkItemDetailsUpdated> {
    static constexpr std::string_view key = "workItemDetailsUpdated";
    static constexpr auto fields = std::tuple{
        field("id", &events::WorkItemDetailsUpdated::id),
        field("commandID", &events::WorkItemDetailsUpdated::commandID),
        field("at", &events::WorkItemDetailsUpdated::at),
        field("itemID", &events::WorkItemDetailsUpdated::itemID),
        field("title", &events::WorkItemDetailsUpdated::title),
        field("summary", &events::WorkItemDetailsUpdated::summary),
        field("status", &events::WorkItemDetailsUpdated::status),
        field("suggestedRecovery", &events::WorkItemDetailsUpdated::suggestedRecovery),
        field("dependencyDeltaV2", &events::WorkItemDetailsUpdated::dependencyDeltaV2),
    };
};

// The key is "itemMoved", without the "work" that workItemCreated and its like begin with; making
// it uniform would stop stored moves from being recognised.
template <>
struct CaseCodec<events::ItemMoved> {
    static constexpr std::string_view key = "itemMoved";
    // One status is written, with no second one for the state before the move, so a move cannot be
    // reversed from its JSON alone.
    static constexpr auto fields = std::tuple{
        field("id", &events::ItemMoved::id),
        field("commandID", &events::ItemMoved::commandID),
        field("at", &events::ItemMoved::at),
        field("itemID", &events::ItemMoved::itemID),
        field("status", &events::ItemMoved::status),
    };
};

// Nests the blocker under one name beside the identifier of its item. The inner form belongs to
// the blocker's own codec, so a change there alters this event's JSON too.
template <>
struct CaseCodec<events::BlockerUpdated> {
    static constexpr std::string_view key = "blockerUpdated";
    static constexpr auto fields = std::tuple{
        field("id", &events::BlockerUpdated::id),
        field("commandID", &events::BlockerUpdated::commandID),
        field("at", &events::BlockerUpdated::at),
        field("itemID", &events::BlockerUpdated::itemID),
        field("blocker", &events::BlockerUpdated::blocker),
    };
};

// Clearing takes only the item's identifier. No copy of the cleared blocker is kept, so its
// contents cannot be recovered from this event by itself.
template <>
struct CaseCodec<events::BlockerCleared> {
    static constexpr std::string_view key = "blockerCleared";
    static constexpr auto fields = std::tuple{
        field("id", &events::BlockerCleared::id),
        field("commandID", &events::BlockerCleared::commandID),
        field("at", &events::BlockerCleared::at),
        field("itemID", &events::BlockerCleared::itemID),
    };
};

// Two items are named here, so each key must stay paired with its own member: a swap would turn
// the link around in logs already written.
template <>
struct CaseCodec<events::UnblockingTaskLinked> {
    static constexpr std::string_view key = "unblockingTaskLinked";
    static constexpr auto fields = std::tuple{
        field("id", &events::UnblockingTaskLinked::id),
        field("commandID", &events::UnblockingTaskLinked::commandID),
        field("at", &events::UnblockingTaskLinked::at),
        field("itemID", &events::UnblockingTaskLinked::itemID),
        field("blockedItemID", &events::UnblockingTaskLinked::blockedItemID),
    };
};

// "reason" is also a name in workItemReleased and assumptionChallenged. Field names are looked up
// inside the object of one kind, so such repeats do not clash.
template <>
struct CaseCodec<events::DecisionRequested> {
    static constexpr std::string_view key = "decisionRequested";
    static constexpr auto fields = std::tuple{
        field("id", &events::DecisionRequested::id),
        field("commandID", &events::DecisionRequested::commandID),
        field("at", &events::DecisionRequested::at),
        field("itemID", &events::DecisionRequested::itemID),
        field("reason", &events::DecisionRequested::reason),
    };
};

// Carries the person record itself. No field tells an insert from an update, so whether the person
// was new depends on the state before the event.
template <>
struct CaseCodec<events::PersonUpserted> {
    static constexpr std::string_view key = "personUpserted";
    static constexpr auto fields = std::tuple{
        field("id", &events::PersonUpserted::id),
        field("commandID", &events::PersonUpserted::commandID),
        field("at", &events::PersonUpserted::at),
        field("person", &events::PersonUpserted::person),
    };
};

// Refers to people by identifier, where workspaceLoaded and personUpserted carry the records; the
// names and other data of these people are not repeated here.
template <>
struct CaseCodec<events::AffectedPeopleAssigned> {
    static constexpr std::string_view key = "affectedPeopleAssigned";
    static constexpr auto fields = std::tuple{
        field("id", &events::AffectedPeopleAssigned::id),
        field("commandID", &events::AffectedPeopleAssigned::commandID),
        field("at", &events::AffectedPeopleAssigned::at),
        field("itemID", &events::AffectedPeopleAssigned::itemID),
        field("peopleIDs", &events::AffectedPeopleAssigned::peopleIDs),
    };
};

// Has no itemID beside the meeting; the tie between a meeting and an item is recorded as an event
// of its own, meetingLinked.
template <>
struct CaseCodec<events::MeetingUpserted> {
    static constexpr std::string_view key = "meetingUpserted";
    static constexpr auto fields = std::tuple{
        field("id", &events::MeetingUpserted::id),
        field("commandID", &events::MeetingUpserted::commandID),
        field("at", &events::MeetingUpserted::at),
        field("meeting", &events::MeetingUpserted::meeting),
    };
};

// Both ends of the link are identifiers, so the meeting's own data is not copied and a later
// change to the meeting leaves this event's JSON as it is.
template <>
struct CaseCodec<events::MeetingLinked> {
    static constexpr std::string_view key = "meetingLinked";
    static constexpr auto fields = std::tuple{
        field("id", &events::MeetingLinked::id),
        field("commandID", &events::MeetingLinked::commandID),
        field("at", &events::MeetingLinked::at),
        field("itemID", &events::MeetingLinked::itemID),
        field("meetingID", &events::MeetingLinked::meetingID),
    };
};

// Gives the item but not the meeting, unlike meetingLinked. Which meeting was let go has to come
// from the state before the event.
template <>
struct CaseCodec<events::MeetingUnlinked> {
    static constexpr std::string_view key = "meetingUnlinked";
    static constexpr auto fields = std::tuple{
        field("id", &events::MeetingUnlinked::id),
        field("commandID", &events::MeetingUnlinked::commandID),
        field("at", &events::MeetingUnlinked::at),
        field("itemID", &events::MeetingUnlinked::itemID),
    };
};

// Uses the same field name as workItemDetailsUpdated, so a suggested recovery can arrive under
// either kind.
template <>
struct CaseCodec<events::SuggestedRecoveryUpdated> {
    static constexpr std::string_view key = "suggestedRecoveryUpdated";
    static constexpr auto fields = std::tuple{
        field("id", &events::SuggestedRecoveryUpdated::id),
        field("commandID", &events::SuggestedRecoveryUpdated::commandID),
        field("at", &events::SuggestedRecoveryUpdated::at),
        field("itemID", &events::SuggestedRecoveryUpdated::itemID),
        field("suggestedRecovery", &events::SuggestedRecoveryUpdated::suggestedRecovery),
    };
};

// Carries the attachment itself, not just its identifier, next to the item it was added to.
template <>
struct CaseCodec<events::AttachmentAdded> {
    static constexpr std::string_view key = "attachmentAdded";
    static constexpr auto fields = std::tuple{
        field("id", &events::AttachmentAdded::id),
        field("commandID", &events::AttachmentAdded::commandID),
        field("at", &events::AttachmentAdded::at),
        field("itemID", &events::AttachmentAdded::itemID),
        field("attachment", &events::AttachmentAdded::attachment),
    };
};

// The identifier is enough to say which attachment goes; its other data has to be taken from an
// earlier event if it is still wanted.
template <>
struct CaseCodec<events::AttachmentRemoved> {
    static constexpr std::string_view key = "attachmentRemoved";
    static constexpr auto fields = std::tuple{
        field("id", &events::AttachmentRemoved::id),
        field("commandID", &events::AttachmentRemoved::commandID),
        field("at", &events::AttachmentRemoved::at),
        field("itemID", &events::AttachmentRemoved::itemID),
        field("attachmentID", &events::AttachmentRemoved::attachmentID),
    };
};

// Has the same five names as attachmentAdded, the attachment included. Only the outer key shows
// that this is a change of storage and not a further attachment.
template <>
struct CaseCodec<events::AttachmentStoragePromoted> {
    static constexpr std::string_view key = "attachmentStoragePromoted";
    static constexpr auto fields = std::tuple{
        field("id", &events::AttachmentStoragePromoted::id),
        field("commandID", &events::AttachmentStoragePromoted::commandID),
        field("at", &events::AttachmentStoragePromoted::at),
        field("itemID", &events::AttachmentStoragePromoted::itemID),
        field("attachment", &events::AttachmentStoragePromoted::attachment),
    };
};

// The later assumption kinds point to their subject with assumptionID. Here that name is absent,
// and what identifies the assumption has to come from the nested record.
template <>
struct CaseCodec<events::AssumptionCreated> {
    static constexpr std::string_view key = "assumptionCreated";
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionCreated::id),
        field("commandID", &events::AssumptionCreated::commandID),
        field("at", &events::AssumptionCreated::at),
        field("assumption", &events::AssumptionCreated::assumption),
    };
};

// Several identifiers stand side by side: id is the event's, while challengeID is a separate value
// for the challenge. One cannot stand in for the other.
template <>
struct CaseCodec<events::AssumptionChallenged> {
    static constexpr std::string_view key = "assumptionChallenged";
    // "type" is an ordinary field of the challenge and does not select the event kind, which is
    // settled by the outer key.
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionChallenged::id),
        field("commandID", &events::AssumptionChallenged::commandID),
        field("at", &events::AssumptionChallenged::at),
        field("assumptionID", &events::AssumptionChallenged::assumptionID),
        field("challengeID", &events::AssumptionChallenged::challengeID),
        field("type", &events::AssumptionChallenged::type),
        field("actorID", &events::AssumptionChallenged::actorID),
        field("reason", &events::AssumptionChallenged::reason),
    };
};

// threadEntryID is kept apart from id, so the comment's entry has an identity that does not hang
// on the event's.
template <>
struct CaseCodec<events::AssumptionCommented> {
    static constexpr std::string_view key = "assumptionCommented";
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionCommented::id),
        field("commandID", &events::AssumptionCommented::commandID),
        field("at", &events::AssumptionCommented::at),
        field("assumptionID", &events::AssumptionCommented::assumptionID),
        field("threadEntryID", &events::AssumptionCommented::threadEntryID),
        field("actorID", &events::AssumptionCommented::actorID),
        field("comment", &events::AssumptionCommented::comment),
    };
};

// Has the same six names as assumptionExpired. Mixing up the two keys would still give a
// well-formed object, but of the wrong kind.
template <>
struct CaseCodec<events::AssumptionEscalated> {
    static constexpr std::string_view key = "assumptionEscalated";
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionEscalated::id),
        field("commandID", &events::AssumptionEscalated::commandID),
        field("at", &events::AssumptionEscalated::at),
        field("assumptionID", &events::AssumptionEscalated::assumptionID),
        field("actorID", &events::AssumptionEscalated::actorID),
        field("note", &events::AssumptionEscalated::note),
    };
};

// The fields of an escalation plus the outcome, seven in all. The note does not replace the
// outcome, which has a name of its own.
template <>
struct CaseCodec<events::AssumptionResolved> {
    static constexpr std::string_view key = "assumptionResolved";
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionResolved::id),
        field("commandID", &events::AssumptionResolved::commandID),
        field("at", &events::AssumptionResolved::at),
        field("assumptionID", &events::AssumptionResolved::assumptionID),
        field("actorID", &events::AssumptionResolved::actorID),
        field("outcome", &events::AssumptionResolved::outcome),
        field("note", &events::AssumptionResolved::note),
    };
};

// An actorID is written for an expiry as well, so in these tables each assumption kind after
// creation has one.
template <>
struct CaseCodec<events::AssumptionExpired> {
    static constexpr std::string_view key = "assumptionExpired";
    static constexpr auto fields = std::tuple{
        field("id", &events::AssumptionExpired::id),
        field("commandID", &events::AssumptionExpired::commandID),
        field("at", &events::AssumptionExpired::at),
        field("assumptionID", &events::AssumptionExpired::assumptionID),
        field("actorID", &events::AssumptionExpired::actorID),
        field("note", &events::AssumptionExpired::note),
    };
};
// Passes the union inside the event, not the event itself; the alternative it holds decides the
// table. A WorkItemClaimed gives one outer member, "workItemClaimed", with its four fields inside.
Json Codec<WorkspaceEvent>::encode(const WorkspaceEvent& event) { return encodeRecordUnion(event.value); }

// Names WorkspaceEvent as the target, so the helper gives back the whole wrapper rather than a
// bare event struct.
WorkspaceEvent Codec<WorkspaceEvent>::decode(const Json& json) { return decodeRecordUnion<WorkspaceEvent>(json); }

// The same decoding for input held as a TapeValue. Both overloads rest on the same tables, so a
// field added above reaches both without further change.
WorkspaceEvent Codec<WorkspaceEvent>::decode(const TapeValue& json) { return decodeRecordUnion<WorkspaceEvent>(json); }

}  // namespace dovede::json
