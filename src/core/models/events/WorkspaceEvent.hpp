#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/events/AffectedPeopleAssigned.hpp"
#include "core/models/events/AgentTaskUpdated.hpp"
#include "core/models/events/AssumptionChallenged.hpp"
#include "core/models/events/AssumptionCommented.hpp"
#include "core/models/events/AssumptionCreated.hpp"
#include "core/models/events/AssumptionEscalated.hpp"
#include "core/models/events/AssumptionExpired.hpp"
#include "core/models/events/AssumptionResolved.hpp"
#include "core/models/events/AttachmentAdded.hpp"
#include "core/models/events/AttachmentRemoved.hpp"
#include "core/models/events/AttachmentStoragePromoted.hpp"
#include "core/models/events/BlockerCleared.hpp"
#include "core/models/events/BlockerUpdated.hpp"
#include "core/models/events/CompletedWorkItemsDeleted.hpp"
#include "core/models/events/DecisionRequested.hpp"
#include "core/models/events/ItemMoved.hpp"
#include "core/models/events/MeetingLinked.hpp"
#include "core/models/events/MeetingUnlinked.hpp"
#include "core/models/events/MeetingUpserted.hpp"
#include "core/models/events/PersonUpserted.hpp"
#include "core/models/events/SuggestedRecoveryUpdated.hpp"
#include "core/models/events/UnblockingTaskLinked.hpp"
#include "core/models/events/WorkItemClaimed.hpp"
#include "core/models/events/WorkItemCreated.hpp"
#include "core/models/events/WorkItemDetailsUpdated.hpp"
#include "core/models/events/WorkItemReleased.hpp"
#include "core/models/events/WorkItemTextUpdated.hpp"
#include "core/models/events/WorkItemsDeleted.hpp"
#include "core/models/events/WorkItemsRestored.hpp"
#include "core/models/events/WorkspaceLoaded.hpp"
#include "core/support/types/CaseUnion.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

namespace events {

// The kinds in the order of the event union (the JSON reader and the hash follow it). A
// new kind also needs a CaseCodec in WorkspaceEventJson.cpp.
using WorkspaceEventKinds = std::variant<AgentTaskUpdated, WorkspaceLoaded, WorkItemCreated,
                                         CompletedWorkItemsDeleted, WorkItemsDeleted, WorkItemsRestored,
                                         WorkItemClaimed, WorkItemReleased, WorkItemTextUpdated,
                                         WorkItemDetailsUpdated, ItemMoved, BlockerUpdated, BlockerCleared,
                                         UnblockingTaskLinked, DecisionRequested, PersonUpserted,
                                         AffectedPeopleAssigned, MeetingUpserted, MeetingLinked, MeetingUnlinked,
                                         SuggestedRecoveryUpdated, AttachmentAdded, AttachmentRemoved,
                                         AttachmentStoragePromoted, AssumptionCreated, AssumptionChallenged,
                                         AssumptionCommented, AssumptionEscalated, AssumptionResolved,
                                         AssumptionExpired>;

}  // namespace events

extern template struct CaseUnion<events::WorkspaceEventKinds>;

// One recorded change to a project. Every kind is a record that starts with the event's
// own identifier, the identifier of the command that caused it and the time of the
// change. Each kind is a plain struct in core/models/events/, named here by the union.
//
//   WorkspaceEvent event = WorkspaceEvent::ItemMoved{eventID, commandID, at, itemID, WorkStatus::complete};
struct WorkspaceEvent : CaseUnion<events::WorkspaceEventKinds> {
    using AgentTaskUpdated = events::AgentTaskUpdated;
    using WorkspaceLoaded = events::WorkspaceLoaded;
    using WorkItemCreated = events::WorkItemCreated;
    using CompletedWorkItemsDeleted = events::CompletedWorkItemsDeleted;
    using WorkItemsDeleted = events::WorkItemsDeleted;
    using WorkItemsRestored = events::WorkItemsRestored;
    using WorkItemClaimed = events::WorkItemClaimed;
    using WorkItemReleased = events::WorkItemReleased;
    using WorkItemTextUpdated = events::WorkItemTextUpdated;
    using WorkItemDetailsUpdated = events::WorkItemDetailsUpdated;
    using ItemMoved = events::ItemMoved;
    using BlockerUpdated = events::BlockerUpdated;
    using BlockerCleared = events::BlockerCleared;
    using UnblockingTaskLinked = events::UnblockingTaskLinked;
    using DecisionRequested = events::DecisionRequested;
    using PersonUpserted = events::PersonUpserted;
    using AffectedPeopleAssigned = events::AffectedPeopleAssigned;
    using MeetingUpserted = events::MeetingUpserted;
    using MeetingLinked = events::MeetingLinked;
    using MeetingUnlinked = events::MeetingUnlinked;
    using SuggestedRecoveryUpdated = events::SuggestedRecoveryUpdated;
    using AttachmentAdded = events::AttachmentAdded;
    using AttachmentRemoved = events::AttachmentRemoved;
    using AttachmentStoragePromoted = events::AttachmentStoragePromoted;
    using AssumptionCreated = events::AssumptionCreated;
    using AssumptionChallenged = events::AssumptionChallenged;
    using AssumptionCommented = events::AssumptionCommented;
    using AssumptionEscalated = events::AssumptionEscalated;
    using AssumptionResolved = events::AssumptionResolved;
    using AssumptionExpired = events::AssumptionExpired;

    using CaseUnion::CaseUnion;

    const WorkspaceEventID& id() const;
    const WorkspaceCommandID& commandID() const;
    Instant occurredAt() const;
    // The event type name of the kind: its case name, which is also the single key of the
    // event's JSON object. Servers and uploads carry it as "event_type".
    std::string_view eventType() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceEvent);
