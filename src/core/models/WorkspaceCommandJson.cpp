/*
 * Turns workspace commands into JSON and back, with one codec per kind of command. Encoding hands
 * the command's inner value to the shared record-union code, which relies on the codec specialised
 * for the type held; decoding goes the other way, from the case name found in the JSON to the
 * matching codec. Each codec pairs an encode that fills a fresh object with a decode that reads
 * the same labels in field order. No state is kept between calls. The two functions at the end are
 * the entry points and depend on the specialisations above them.
 */
#include "core/models/WorkspaceCommandJson.hpp"

#include <string_view>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/BlockerWhoJson.hpp"
#include "core/models/TaskAttachmentJson.hpp"
#include "core/models/WorkItemJson.hpp"

// {"caseName": {"commandID": …, field: …}}: the fields under their labels, optional ones
// only when present. Reading counts only members named after a case, and inside the case
// object only members named after a field. The case name is also the kind's raw value.
namespace dovede::json {

// The smallest payload: the command carries nothing but its identifier, so the full form is
// {"loadSampleWorkspace": {"commandID": …}}. The identifier is still required, as it is in all the
// other cases.
template <>
struct CaseCodec<commands::LoadSampleWorkspace> {
    // This name is part of the JSON form, independent of the C++ type name. Renaming the type is
    // harmless to existing JSON, but changing this string means that JSON written under the old
    // name no longer matches the case.
    static constexpr std::string_view key = "loadSampleWorkspace";

    // Returns only the inner object. The case name is not added here; it comes from `key` when the
    // union is encoded, so `key` must not be written as a member of the payload.
    static Json encode(const commands::LoadSampleWorkspace& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        return out;
    }

    // Expects the object found under the case name, not the whole command, and so mirrors exactly
    // what encode returns.
    static commands::LoadSampleWorkspace decode(const Json& payload) {
        // The values fill the command by position, not by label, so they must follow the order in
        // which the struct declares its fields. A braced list is evaluated from left to right, so
        // in the larger payloads below commandID is read before the other fields.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
        };
    }
};

// Places the new item by WorkStatus. The lane variant that follows has the same fields except that
// `lane` takes the place of `status`, so a change to the shared fields usually concerns both
// codecs.
template <>
struct CaseCodec<commands::CreateWorkItem> {
    static constexpr std::string_view key = "createWorkItem";

    static Json encode(const commands::CreateWorkItem& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        // An enumeration-like value sits between the strings here, and the same position must be
        // kept in decode, where it is read as WorkStatus.
        write(out, "status", value.status);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        return out;
    }

    static commands::CreateWorkItem decode(const Json& payload) {
        // Three of the five values are plain strings. Swapping title and summary here would still
        // compile and would quietly exchange the two texts, so the labels have to be checked
        // against the struct by eye.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkStatus>(payload, "status"),
            readRequired<std::string>(payload, "suggestedRecovery"),
        };
    }
};

// Differs from createWorkItem in one field: the fourth value is a WorkLane under "lane". A payload
// with "status" instead of "lane" does not satisfy this decode, even though the other four labels
// agree.
template <>
struct CaseCodec<commands::CreateWorkItemInLane> {
    static constexpr std::string_view key = "createWorkItemInLane";

    static Json encode(const commands::CreateWorkItemInLane& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        // The label changes along with the type, so a status and a lane can't be mistaken for each
        // other when the payload is read.
        write(out, "lane", value.lane);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        return out;
    }

    static commands::CreateWorkItemInLane decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkLane>(payload, "lane"),
            readRequired<std::string>(payload, "suggestedRecovery"),
        };
    }
};

// Extends the createWorkItem payload with a blocker described by kind, reason and an optional
// owner given as a PersonID. The blocker fields lie flat beside the item's own fields, which is
// why their labels carry the "blocker" prefix.
template <>
struct CaseCodec<commands::CreateWorkItemWithBlocker> {
    static constexpr std::string_view key = "createWorkItemWithBlocker";

    static Json encode(const commands::CreateWorkItemWithBlocker& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        write(out, "status", value.status);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        write(out, "blockerKind", value.blockerKind);
        write(out, "blockerReason", value.blockerReason);
        // Without an owner the label is left out altogether. A command with no owner therefore
        // yields seven members, and one with an owner yields eight.
        writeIfPresent(out, "blockerOwnerID", value.blockerOwnerID);
        return out;
    }

    static commands::CreateWorkItemWithBlocker decode(const Json& payload) {
        // Only the last value may be missing from the payload. The kind and the reason are
        // required, so a command of this case can't be read without a blocker; an item with no
        // blocker travels as createWorkItem.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkStatus>(payload, "status"),
            readRequired<std::string>(payload, "suggestedRecovery"),
            readRequired<BlockerKind>(payload, "blockerKind"),
            readRequired<std::string>(payload, "blockerReason"),
            readOptional<PersonID>(payload, "blockerOwnerID"),
        };
    }
};

// The lane counterpart of the codec above, but not a mere swap of status for lane: the blocker is
// told as "blockerWho" and "blockerWhat" instead of reason and owner. The labels of the two forms
// are not interchangeable.
template <>
struct CaseCodec<commands::CreateWorkItemInLaneWithBlocker> {
    static constexpr std::string_view key = "createWorkItemInLaneWithBlocker";

    static Json encode(const commands::CreateWorkItemInLaneWithBlocker& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        write(out, "lane", value.lane);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        write(out, "blockerKind", value.blockerKind);
        // Uses the BlockerWho codec rather than a bare person identifier, so the JSON under this
        // label has the shape that type defines and can't be copied over from "blockerOwnerID".
        writeIfPresent(out, "blockerWho", value.blockerWho);
        write(out, "blockerWhat", value.blockerWhat);
        return out;
    }

    static commands::CreateWorkItemInLaneWithBlocker decode(const Json& payload) {
        // The optional value comes before the last required string here, unlike in
        // createWorkItemWithBlocker, where it ends the list. The order follows the fields, so it
        // can't be tidied to put optional ones last.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkLane>(payload, "lane"),
            readRequired<std::string>(payload, "suggestedRecovery"),
            readRequired<BlockerKind>(payload, "blockerKind"),
            readOptional<BlockerWho>(payload, "blockerWho"),
            readRequired<std::string>(payload, "blockerWhat"),
        };
    }
};

// Names a single item. Its payload has the same two labels as claimWorkItem, releaseWorkItem,
// clearBlocker and unlinkMeeting, so the case name alone tells these commands apart.
template <>
struct CaseCodec<commands::DeleteCompletedWorkItem> {
    static constexpr std::string_view key = "deleteCompletedWorkItem";

    static Json encode(const commands::DeleteCompletedWorkItem& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        return out;
    }

    static commands::DeleteCompletedWorkItem decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

// Takes a list under the plural label "itemIDs", whereas deleteCompletedWorkItem takes one
// identifier under "itemID". One item is still sent as a list of one.
template <>
struct CaseCodec<commands::DeleteWorkItems> {
    static constexpr std::string_view key = "deleteWorkItems";

    static Json encode(const commands::DeleteWorkItems& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        // Written without a check for emptiness, because decode requires the label: leaving it out
        // for an empty list would make the command unreadable.
        write(out, "itemIDs", value.itemIDs);
        return out;
    }

    static commands::DeleteWorkItems decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::vector<WorkItemID>>(payload, "itemIDs"),
        };
    }
};

// Like loadSampleWorkspace, carries only its identifier. The items concerned are not listed in the
// payload, so the JSON alone does not tell which ones the command refers to.
template <>
struct CaseCodec<commands::ClearCompletedWorkItems> {
    static constexpr std::string_view key = "clearCompletedWorkItems";

    static Json encode(const commands::ClearCompletedWorkItems& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        return out;
    }

    static commands::ClearCompletedWorkItems decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
        };
    }
};

// Carries whole work items instead of identifiers, so the payload holds the content to be restored
// and does not depend on looking the items up elsewhere.
template <>
struct CaseCodec<commands::RestoreWorkItems> {
    static constexpr std::string_view key = "restoreWorkItems";

    static Json encode(const commands::RestoreWorkItems& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        // The elements are encoded by the WorkItem codec. A change to the JSON form of a work item
        // therefore changes this command's form as well, and matters for restore commands that
        // were written before.
        write(out, "items", value.items);
        return out;
    }

    static commands::RestoreWorkItems decode(const Json& payload) {
        // Reads full WorkItem values, so an element that holds just an identifier, as in
        // deleteWorkItems, is not enough here.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::vector<WorkItem>>(payload, "items"),
        };
    }
};

// Names the item but no person: who claims it is not part of the command's JSON and can't be
// recovered from the payload.
template <>
struct CaseCodec<commands::ClaimWorkItem> {
    static constexpr std::string_view key = "claimWorkItem";

    static Json encode(const commands::ClaimWorkItem& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        return out;
    }

    static commands::ClaimWorkItem decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

// Has the same payload as claimWorkItem, so a wrong `key` here would not show up as a missing
// field; it would turn one command into the other when read back.
template <>
struct CaseCodec<commands::ReleaseWorkItem> {
    static constexpr std::string_view key = "releaseWorkItem";

    static Json encode(const commands::ReleaseWorkItem& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        return out;
    }

    static commands::ReleaseWorkItem decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

// Carries title and summary only. Status and suggested recovery belong to updateWorkItemDetails,
// which has these same four labels and two more.
template <>
struct CaseCodec<commands::UpdateWorkItemText> {
    static constexpr std::string_view key = "updateWorkItemText";

    static Json encode(const commands::UpdateWorkItemText& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        return out;
    }

    static commands::UpdateWorkItemText decode(const Json& payload) {
        // The first two values are distinct identifier types, so exchanging them is caught by the
        // compiler, whereas title and summary are both strings and must be kept in order by hand.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
        };
    }
};

// Holds the full set of editable values seen in createWorkItem, plus the item they apply to. All
// of them are required, so a sender that wants to change one field still has to supply the others.
template <>
struct CaseCodec<commands::UpdateWorkItemDetails> {
    static constexpr std::string_view key = "updateWorkItemDetails";

    static Json encode(const commands::UpdateWorkItemDetails& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        write(out, "status", value.status);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        return out;
    }

    static commands::UpdateWorkItemDetails decode(const Json& payload) {
        // For example, a payload with itemID, title and summary but no status fits
        // updateWorkItemText, not this case; there is no fallback from one to the other.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkStatus>(payload, "status"),
            readRequired<std::string>(payload, "suggestedRecovery"),
        };
    }
};

// The item and its dependencies are both WorkItemID values, told apart by label and by one being a
// list: "itemID" is the item being edited, "dependencyIDs" the ones listed for it.
template <>
struct CaseCodec<commands::UpdateWorkItemDependencies> {
    static constexpr std::string_view key = "updateWorkItemDependencies";

    static Json encode(const commands::UpdateWorkItemDependencies& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        // An empty list is a meaningful value and is written like any other, so that decode finds
        // its required label.
        write(out, "dependencyIDs", value.dependencyIDs);
        return out;
    }

    static commands::UpdateWorkItemDependencies decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::vector<WorkItemID>>(payload, "dependencyIDs"),
        };
    }
};

// Moves by status, as in {"moveItem": {"commandID": …, "itemID": …, "status": …}}. The lane form
// is a separate case rather than an alternative member, so one payload never has to be checked for
// which of the two it holds.
template <>
struct CaseCodec<commands::MoveItem> {
    static constexpr std::string_view key = "moveItem";

    static Json encode(const commands::MoveItem& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "status", value.status);
        return out;
    }

    static commands::MoveItem decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkStatus>(payload, "status"),
        };
    }
};

// The lane form of moveItem. The pair matches createWorkItem and createWorkItemInLane, which split
// status and lane in the same way.
template <>
struct CaseCodec<commands::MoveItemToLane> {
    static constexpr std::string_view key = "moveItemToLane";

    static Json encode(const commands::MoveItemToLane& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "lane", value.lane);
        return out;
    }

    static commands::MoveItemToLane decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkLane>(payload, "lane"),
        };
    }
};

// Uses the reason-and-owner description of a blocker, like createWorkItemWithBlocker, but with the
// labels "kind", "reason" and "ownerID" without a prefix. Copying a label from the create codec
// would make the two sides disagree.
template <>
struct CaseCodec<commands::UpdateBlocker> {
    static constexpr std::string_view key = "updateBlocker";

    static Json encode(const commands::UpdateBlocker& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "kind", value.kind);
        write(out, "reason", value.reason);
        // Omission is how a blocker without an owner is expressed; decode then yields an empty
        // optional.
        writeIfPresent(out, "ownerID", value.ownerID);
        return out;
    }

    static commands::UpdateBlocker decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<BlockerKind>(payload, "kind"),
            readRequired<std::string>(payload, "reason"),
            readOptional<PersonID>(payload, "ownerID"),
        };
    }
};

// Uses the who-and-what description of a blocker, like createWorkItemInLaneWithBlocker, again
// without the prefix. It stays a case of its own because "who" and "what" replace "ownerID" and
// "reason", with a different type for the first of them.
template <>
struct CaseCodec<commands::UpdateBlockerFields> {
    static constexpr std::string_view key = "updateBlockerFields";

    static Json encode(const commands::UpdateBlockerFields& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "kind", value.kind);
        writeIfPresent(out, "who", value.who);
        write(out, "what", value.what);
        return out;
    }

    static commands::UpdateBlockerFields decode(const Json& payload) {
        // Only `who` may be missing. `what` is required, so text that is empty is still sent under
        // its label.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<BlockerKind>(payload, "kind"),
            readOptional<BlockerWho>(payload, "who"),
            readRequired<std::string>(payload, "what"),
        };
    }
};

// Needs only the item, since no blocker is named in the payload. This fits the update cases above,
// which also address a blocker through its item.
template <>
struct CaseCodec<commands::ClearBlocker> {
    static constexpr std::string_view key = "clearBlocker";

    static Json encode(const commands::ClearBlocker& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        return out;
    }

    static commands::ClearBlocker decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

// Links two work items whose roles differ, with the roles kept apart by the labels "itemID" and
// "blockedItemID".
template <>
struct CaseCodec<commands::LinkUnblockingTask> {
    static constexpr std::string_view key = "linkUnblockingTask";

    static Json encode(const commands::LinkUnblockingTask& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "blockedItemID", value.blockedItemID);
        return out;
    }

    static commands::LinkUnblockingTask decode(const Json& payload) {
        // Both item values have the type WorkItemID, so exchanging these two reads would compile
        // and reverse the link. With itemID A and blockedItemID B, the list must give A first and
        // B second.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkItemID>(payload, "blockedItemID"),
        };
    }
};

// The reason is required text, and the payload has no blocker kind or owner, which sets it apart
// from updateBlocker although both use the label "reason".
template <>
struct CaseCodec<commands::MarkDecisionNeeded> {
    static constexpr std::string_view key = "markDecisionNeeded";

    static Json encode(const commands::MarkDecisionNeeded& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "reason", value.reason);
        return out;
    }

    static commands::MarkDecisionNeeded decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "reason"),
        };
    }
};

// The person's identifier is optional, so one case serves both a command that names a person and
// one that does not. Name and role are required either way.
template <>
struct CaseCodec<commands::UpsertPerson> {
    static constexpr std::string_view key = "upsertPerson";

    static Json encode(const commands::UpsertPerson& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        // An absent identifier is left out, not replaced by an empty one, so the reader can still
        // tell that none was given.
        writeIfPresent(out, "personID", value.personID);
        write(out, "name", value.name);
        write(out, "role", value.role);
        writeIfPresent(out, "email", value.email);
        return out;
    }

    static commands::UpsertPerson decode(const Json& payload) {
        // Required and optional values alternate in field order: a payload with just commandID,
        // name and role is complete, while personID and email come back empty.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readOptional<PersonID>(payload, "personID"),
            readRequired<std::string>(payload, "name"),
            readRequired<std::string>(payload, "role"),
            readOptional<std::string>(payload, "email"),
        };
    }
};

// Here the person's identifier is required, unlike in upsertPerson, and role and email have no
// place in the payload.
template <>
struct CaseCodec<commands::RenamePerson> {
    static constexpr std::string_view key = "renamePerson";

    static Json encode(const commands::RenamePerson& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "personID", value.personID);
        write(out, "name", value.name);
        return out;
    }

    static commands::RenamePerson decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<PersonID>(payload, "personID"),
            readRequired<std::string>(payload, "name"),
        };
    }
};

// Joins one work item to a list of people. The list's element type is PersonID, so a list of work
// item identifiers can't be passed on by mistake without a compile error.
template <>
struct CaseCodec<commands::AssignAffectedPeople> {
    static constexpr std::string_view key = "assignAffectedPeople";

    static Json encode(const commands::AssignAffectedPeople& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "peopleIDs", value.peopleIDs);
        return out;
    }

    static commands::AssignAffectedPeople decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::vector<PersonID>>(payload, "peopleIDs"),
        };
    }
};

// Follows upsertPerson in making the identifier optional, but the meeting's other fields are all
// required, including its start time and its list of related items.
template <>
struct CaseCodec<commands::UpsertMeeting> {
    static constexpr std::string_view key = "upsertMeeting";

    static Json encode(const commands::UpsertMeeting& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        writeIfPresent(out, "meetingID", value.meetingID);
        write(out, "title", value.title);
        write(out, "effect", value.effect);
        write(out, "relatedItemIDs", value.relatedItemIDs);
        write(out, "startsAt", value.startsAt);
        // The unit is part of the label: a meeting of an hour and a half is written as 90.
        write(out, "durationMinutes", value.durationMinutes);
        write(out, "summary", value.summary);
        return out;
    }

    static commands::UpsertMeeting decode(const Json& payload) {
        // The duration is read as a 64-bit signed integer. This codec sets no limits on it, so a
        // negative or very large number is not turned away by any check written here.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readOptional<MeetingID>(payload, "meetingID"),
            readRequired<std::string>(payload, "title"),
            readRequired<MeetingMomentumEffect>(payload, "effect"),
            readRequired<std::vector<WorkItemID>>(payload, "relatedItemIDs"),
            readRequired<Instant>(payload, "startsAt"),
            readRequired<std::int64_t>(payload, "durationMinutes"),
            readRequired<std::string>(payload, "summary"),
        };
    }
};

// Names both sides of the link, and both are required. The meeting is given by identifier only, so
// its title and time are not repeated in the payload.
template <>
struct CaseCodec<commands::LinkMeeting> {
    static constexpr std::string_view key = "linkMeeting";

    static Json encode(const commands::LinkMeeting& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "meetingID", value.meetingID);
        return out;
    }

    static commands::LinkMeeting decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<MeetingID>(payload, "meetingID"),
        };
    }
};

// Names the item but not the meeting, so the payload is not the mirror image of linkMeeting: which
// meeting is unlinked can't be read from this JSON.
template <>
struct CaseCodec<commands::UnlinkMeeting> {
    static constexpr std::string_view key = "unlinkMeeting";

    static Json encode(const commands::UnlinkMeeting& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        return out;
    }

    static commands::UnlinkMeeting decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

// Carries the one text by itself, under the same label that createWorkItem and
// updateWorkItemDetails use for it, so that it can be sent without title, summary and status.
template <>
struct CaseCodec<commands::UpdateSuggestedRecovery> {
    static constexpr std::string_view key = "updateSuggestedRecovery";

    static Json encode(const commands::UpdateSuggestedRecovery& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        return out;
    }

    static commands::UpdateSuggestedRecovery decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "suggestedRecovery"),
        };
    }
};

// Holds the complete attachment record as a nested value, whereas removeAttachment refers to one
// by identifier.
template <>
struct CaseCodec<commands::AddAttachment> {
    static constexpr std::string_view key = "addAttachment";

    static Json encode(const commands::AddAttachment& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        // Encoded by the TaskAttachment codec, so this command's form changes together with that
        // type's form.
        write(out, "attachment", value.attachment);
        return out;
    }

    static commands::AddAttachment decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<TaskAttachment>(payload, "attachment"),
        };
    }
};

// Gives the item as well as the attachment, so the reader need not search other items for the
// owner. The distinct identifier types keep the two from being exchanged unnoticed.
template <>
struct CaseCodec<commands::RemoveAttachment> {
    static constexpr std::string_view key = "removeAttachment";

    static Json encode(const commands::RemoveAttachment& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "itemID", value.itemID);
        write(out, "attachmentID", value.attachmentID);
        return out;
    }

    static commands::RemoveAttachment decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<AttachmentID>(payload, "attachmentID"),
        };
    }
};

// The widest mix of required and optional fields. The shortest payload has five members:
// commandID, title, description and the two lists; createdBy, linkedMeetingID and expiresAt bring
// it to eight.
template <>
struct CaseCodec<commands::CreateAssumption> {
    static constexpr std::string_view key = "createAssumption";

    static Json encode(const commands::CreateAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "title", value.title);
        write(out, "description", value.description);
        writeIfPresent(out, "createdBy", value.createdBy);
        // Work items and people are linked through lists that are written even when empty, while
        // the single meeting is an optional that is left out. "Nothing linked" therefore looks
        // different for the two kinds of link.
        write(out, "linkedWorkItemIDs", value.linkedWorkItemIDs);
        writeIfPresent(out, "linkedMeetingID", value.linkedMeetingID);
        write(out, "affectedPersonIDs", value.affectedPersonIDs);
        writeIfPresent(out, "expiresAt", value.expiresAt);
        return out;
    }

    static commands::CreateAssumption decode(const Json& payload) {
        // The optional values are scattered among the required ones because the order follows the
        // fields. Title and description share a type, so the compiler won't notice if those two
        // are exchanged.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "description"),
            readOptional<PersonID>(payload, "createdBy"),
            readRequired<std::vector<WorkItemID>>(payload, "linkedWorkItemIDs"),
            readOptional<MeetingID>(payload, "linkedMeetingID"),
            readRequired<std::vector<PersonID>>(payload, "affectedPersonIDs"),
            readOptional<Instant>(payload, "expiresAt"),
        };
    }
};

// The person acting is optional, as in the other commands on an existing assumption below, so a
// payload without "actorID" is complete. The assumption, the challenge type and the reason are
// required.
template <>
struct CaseCodec<commands::ChallengeAssumption> {
    static constexpr std::string_view key = "challengeAssumption";

    static Json encode(const commands::ChallengeAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "assumptionID", value.assumptionID);
        write(out, "type", value.type);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "reason", value.reason);
        return out;
    }

    static commands::ChallengeAssumption decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readRequired<ChallengeType>(payload, "type"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "reason"),
        };
    }
};

// The free text goes under "comment" here, but under "reason" in challengeAssumption and under
// "note" in the three cases that follow. The labels are not synonyms to the reader.
template <>
struct CaseCodec<commands::CommentOnAssumption> {
    static constexpr std::string_view key = "commentOnAssumption";

    static Json encode(const commands::CommentOnAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "comment", value.comment);
        return out;
    }

    static commands::CommentOnAssumption decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "comment"),
        };
    }
};

// Has the same four labels as expireAssumption, with the same types, so only `key` separates
// escalating from expiring.
template <>
struct CaseCodec<commands::EscalateAssumption> {
    static constexpr std::string_view key = "escalateAssumption";

    static Json encode(const commands::EscalateAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "note", value.note);
        return out;
    }

    static commands::EscalateAssumption decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "note"),
        };
    }
};

// Adds a required outcome to the fields of escalateAssumption, so a resolution can't be read
// unless it states how the assumption ended.
template <>
struct CaseCodec<commands::ResolveAssumption> {
    static constexpr std::string_view key = "resolveAssumption";

    static Json encode(const commands::ResolveAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "outcome", value.outcome);
        write(out, "note", value.note);
        return out;
    }

    static commands::ResolveAssumption decode(const Json& payload) {
        // The outcome stands between the optional actor and the note; its own type guards its
        // position, and an empty note must still be present under its label.
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<AssumptionResolutionOutcome>(payload, "outcome"),
            readRequired<std::string>(payload, "note"),
        };
    }
};

// The time of expiry is not in the payload; "expiresAt" is only written by createAssumption. The
// note is required here too.
template <>
struct CaseCodec<commands::ExpireAssumption> {
    static constexpr std::string_view key = "expireAssumption";

    static Json encode(const commands::ExpireAssumption& value) {
        Json out = Json::object();
        write(out, "commandID", value.commandID);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "note", value.note);
        return out;
    }

    static commands::ExpireAssumption decode(const Json& payload) {
        return {
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "note"),
        };
    }
};
// Must stay below the specialisations: the language requires an explicit specialisation to be
// declared before the first use that would otherwise instantiate the general template. A codec for
// a new command therefore belongs above this line.
Json Codec<WorkspaceCommand>::encode(const WorkspaceCommand& command) { return encodeRecordUnion(command.value); }

// The target type is spelled out because it can't be deduced from the JSON argument. For
// {"clearBlocker": {…}} the result holds a commands::ClearBlocker, the same type that encode would
// start from.
WorkspaceCommand Codec<WorkspaceCommand>::decode(const Json& json) { return decodeRecordUnion<WorkspaceCommand>(json); }

}  // namespace dovede::json
