#include "core/models/WorkspaceEventJson.hpp"

#include <string_view>

#include "core/json/RecordUnionCoding.hpp"
#include "core/models/AgentTaskChangeJson.hpp"
#include "core/models/AssumptionJson.hpp"
#include "core/models/BlockerJson.hpp"
#include "core/models/MeetingJson.hpp"
#include "core/models/PersonJson.hpp"
#include "core/models/TaskAttachmentJson.hpp"
#include "core/models/WorkItemDependencyDeltaV2Json.hpp"
#include "core/models/WorkItemJson.hpp"

// {"kindName": {"id": …, "commandID": …, "at": …, field: …}}: one form for event logs,
// shared caches and server envelopes. Reading counts only members named after a kind,
// and inside the kind object only members named after a field.
namespace dovede::json {

template <>
struct CaseCodec<events::AgentTaskUpdated> {
    static constexpr std::string_view key = "agentTaskUpdated";

    static Json encode(const events::AgentTaskUpdated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "change", value.change.get());
        return out;
    }

    static events::AgentTaskUpdated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<AgentTaskChange>(payload, "change"),
        };
    }
};

template <>
struct CaseCodec<events::WorkspaceLoaded> {
    static constexpr std::string_view key = "workspaceLoaded";

    static Json encode(const events::WorkspaceLoaded& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "people", value.people);
        write(out, "workItems", value.workItems);
        write(out, "meetings", value.meetings);
        return out;
    }

    static events::WorkspaceLoaded decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<std::vector<Person>>(payload, "people"),
            readRequired<std::vector<WorkItem>>(payload, "workItems"),
            readRequired<std::vector<Meeting>>(payload, "meetings"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemCreated> {
    static constexpr std::string_view key = "workItemCreated";

    static Json encode(const events::WorkItemCreated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "item", value.item);
        return out;
    }

    static events::WorkItemCreated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItem>(payload, "item"),
        };
    }
};

template <>
struct CaseCodec<events::CompletedWorkItemsDeleted> {
    static constexpr std::string_view key = "completedWorkItemsDeleted";

    static Json encode(const events::CompletedWorkItemsDeleted& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "items", value.items);
        return out;
    }

    static events::CompletedWorkItemsDeleted decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<std::vector<WorkItem>>(payload, "items"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemsDeleted> {
    static constexpr std::string_view key = "workItemsDeleted";

    static Json encode(const events::WorkItemsDeleted& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "items", value.items);
        return out;
    }

    static events::WorkItemsDeleted decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<std::vector<WorkItem>>(payload, "items"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemsRestored> {
    static constexpr std::string_view key = "workItemsRestored";

    static Json encode(const events::WorkItemsRestored& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "items", value.items);
        return out;
    }

    static events::WorkItemsRestored decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<std::vector<WorkItem>>(payload, "items"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemClaimed> {
    static constexpr std::string_view key = "workItemClaimed";

    static Json encode(const events::WorkItemClaimed& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        return out;
    }

    static events::WorkItemClaimed decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemReleased> {
    static constexpr std::string_view key = "workItemReleased";

    static Json encode(const events::WorkItemReleased& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "reason", value.reason);
        writeIfPresent(out, "cause", value.cause);
        return out;
    }

    static events::WorkItemReleased decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkItemReleaseReason>(payload, "reason"),
            readLenient<WorkItemReleaseCause>(payload, "cause"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemTextUpdated> {
    static constexpr std::string_view key = "workItemTextUpdated";

    static Json encode(const events::WorkItemTextUpdated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        return out;
    }

    static events::WorkItemTextUpdated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
        };
    }
};

template <>
struct CaseCodec<events::WorkItemDetailsUpdated> {
    static constexpr std::string_view key = "workItemDetailsUpdated";

    static Json encode(const events::WorkItemDetailsUpdated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "title", value.title);
        write(out, "summary", value.summary);
        write(out, "status", value.status);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        writeIfPresent(out, "dependencyDeltaV2", value.dependencyDeltaV2);
        return out;
    }

    static events::WorkItemDetailsUpdated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "title"),
            readRequired<std::string>(payload, "summary"),
            readRequired<WorkStatus>(payload, "status"),
            readRequired<std::string>(payload, "suggestedRecovery"),
            readOptional<WorkItemDependencyDeltaV2>(payload, "dependencyDeltaV2"),
        };
    }
};

template <>
struct CaseCodec<events::ItemMoved> {
    static constexpr std::string_view key = "itemMoved";

    static Json encode(const events::ItemMoved& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "status", value.status);
        return out;
    }

    static events::ItemMoved decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkStatus>(payload, "status"),
        };
    }
};

template <>
struct CaseCodec<events::BlockerUpdated> {
    static constexpr std::string_view key = "blockerUpdated";

    static Json encode(const events::BlockerUpdated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "blocker", value.blocker);
        return out;
    }

    static events::BlockerUpdated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<Blocker>(payload, "blocker"),
        };
    }
};

template <>
struct CaseCodec<events::BlockerCleared> {
    static constexpr std::string_view key = "blockerCleared";

    static Json encode(const events::BlockerCleared& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        return out;
    }

    static events::BlockerCleared decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

template <>
struct CaseCodec<events::UnblockingTaskLinked> {
    static constexpr std::string_view key = "unblockingTaskLinked";

    static Json encode(const events::UnblockingTaskLinked& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "blockedItemID", value.blockedItemID);
        return out;
    }

    static events::UnblockingTaskLinked decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<WorkItemID>(payload, "blockedItemID"),
        };
    }
};

template <>
struct CaseCodec<events::DecisionRequested> {
    static constexpr std::string_view key = "decisionRequested";

    static Json encode(const events::DecisionRequested& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "reason", value.reason);
        return out;
    }

    static events::DecisionRequested decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "reason"),
        };
    }
};

template <>
struct CaseCodec<events::PersonUpserted> {
    static constexpr std::string_view key = "personUpserted";

    static Json encode(const events::PersonUpserted& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "person", value.person);
        return out;
    }

    static events::PersonUpserted decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<Person>(payload, "person"),
        };
    }
};

template <>
struct CaseCodec<events::AffectedPeopleAssigned> {
    static constexpr std::string_view key = "affectedPeopleAssigned";

    static Json encode(const events::AffectedPeopleAssigned& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "peopleIDs", value.peopleIDs);
        return out;
    }

    static events::AffectedPeopleAssigned decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::vector<PersonID>>(payload, "peopleIDs"),
        };
    }
};

template <>
struct CaseCodec<events::MeetingUpserted> {
    static constexpr std::string_view key = "meetingUpserted";

    static Json encode(const events::MeetingUpserted& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "meeting", value.meeting);
        return out;
    }

    static events::MeetingUpserted decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<Meeting>(payload, "meeting"),
        };
    }
};

template <>
struct CaseCodec<events::MeetingLinked> {
    static constexpr std::string_view key = "meetingLinked";

    static Json encode(const events::MeetingLinked& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "meetingID", value.meetingID);
        return out;
    }

    static events::MeetingLinked decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<MeetingID>(payload, "meetingID"),
        };
    }
};

template <>
struct CaseCodec<events::MeetingUnlinked> {
    static constexpr std::string_view key = "meetingUnlinked";

    static Json encode(const events::MeetingUnlinked& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        return out;
    }

    static events::MeetingUnlinked decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
        };
    }
};

template <>
struct CaseCodec<events::SuggestedRecoveryUpdated> {
    static constexpr std::string_view key = "suggestedRecoveryUpdated";

    static Json encode(const events::SuggestedRecoveryUpdated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "suggestedRecovery", value.suggestedRecovery);
        return out;
    }

    static events::SuggestedRecoveryUpdated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<std::string>(payload, "suggestedRecovery"),
        };
    }
};

template <>
struct CaseCodec<events::AttachmentAdded> {
    static constexpr std::string_view key = "attachmentAdded";

    static Json encode(const events::AttachmentAdded& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "attachment", value.attachment);
        return out;
    }

    static events::AttachmentAdded decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<TaskAttachment>(payload, "attachment"),
        };
    }
};

template <>
struct CaseCodec<events::AttachmentRemoved> {
    static constexpr std::string_view key = "attachmentRemoved";

    static Json encode(const events::AttachmentRemoved& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "attachmentID", value.attachmentID);
        return out;
    }

    static events::AttachmentRemoved decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<AttachmentID>(payload, "attachmentID"),
        };
    }
};

template <>
struct CaseCodec<events::AttachmentStoragePromoted> {
    static constexpr std::string_view key = "attachmentStoragePromoted";

    static Json encode(const events::AttachmentStoragePromoted& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "itemID", value.itemID);
        write(out, "attachment", value.attachment);
        return out;
    }

    static events::AttachmentStoragePromoted decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<WorkItemID>(payload, "itemID"),
            readRequired<TaskAttachment>(payload, "attachment"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionCreated> {
    static constexpr std::string_view key = "assumptionCreated";

    static Json encode(const events::AssumptionCreated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumption", value.assumption);
        return out;
    }

    static events::AssumptionCreated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<Assumption>(payload, "assumption"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionChallenged> {
    static constexpr std::string_view key = "assumptionChallenged";

    static Json encode(const events::AssumptionChallenged& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumptionID", value.assumptionID);
        write(out, "challengeID", value.challengeID);
        write(out, "type", value.type);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "reason", value.reason);
        return out;
    }

    static events::AssumptionChallenged decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readRequired<ChallengeID>(payload, "challengeID"),
            readRequired<ChallengeType>(payload, "type"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "reason"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionCommented> {
    static constexpr std::string_view key = "assumptionCommented";

    static Json encode(const events::AssumptionCommented& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumptionID", value.assumptionID);
        write(out, "threadEntryID", value.threadEntryID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "comment", value.comment);
        return out;
    }

    static events::AssumptionCommented decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readRequired<ThreadEntryID>(payload, "threadEntryID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "comment"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionEscalated> {
    static constexpr std::string_view key = "assumptionEscalated";

    static Json encode(const events::AssumptionEscalated& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "note", value.note);
        return out;
    }

    static events::AssumptionEscalated decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "note"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionResolved> {
    static constexpr std::string_view key = "assumptionResolved";

    static Json encode(const events::AssumptionResolved& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "outcome", value.outcome);
        write(out, "note", value.note);
        return out;
    }

    static events::AssumptionResolved decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<AssumptionResolutionOutcome>(payload, "outcome"),
            readRequired<std::string>(payload, "note"),
        };
    }
};

template <>
struct CaseCodec<events::AssumptionExpired> {
    static constexpr std::string_view key = "assumptionExpired";

    static Json encode(const events::AssumptionExpired& value) {
        Json out = Json::object();
        write(out, "id", value.id);
        write(out, "commandID", value.commandID);
        write(out, "at", value.at);
        write(out, "assumptionID", value.assumptionID);
        writeIfPresent(out, "actorID", value.actorID);
        write(out, "note", value.note);
        return out;
    }

    static events::AssumptionExpired decode(const Json& payload) {
        return {
            readRequired<WorkspaceEventID>(payload, "id"),
            readRequired<WorkspaceCommandID>(payload, "commandID"),
            readRequired<Instant>(payload, "at"),
            readRequired<AssumptionID>(payload, "assumptionID"),
            readOptional<PersonID>(payload, "actorID"),
            readRequired<std::string>(payload, "note"),
        };
    }
};
Json Codec<WorkspaceEvent>::encode(const WorkspaceEvent& event) { return encodeRecordUnion(event.value); }

WorkspaceEvent Codec<WorkspaceEvent>::decode(const Json& json) { return decodeRecordUnion<WorkspaceEvent>(json); }

}  // namespace dovede::json
