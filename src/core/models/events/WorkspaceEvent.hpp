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
#include "core/support/types/AlternativeOf.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One recorded change to a project. Every kind is a record that starts with the event's
// own identifier, the identifier of the command that caused it and the time of the
// change. Each kind is a plain struct in core/models/events/, named here by the union.
//
//   WorkspaceEvent event = WorkspaceEvent::ItemMoved{eventID, commandID, at, itemID, WorkStatus::complete};
struct WorkspaceEvent {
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

    // The kinds in the order of the union (the JSON reader and the hash follow it). A new
    // kind also needs a CaseCodec in WorkspaceEventJson.cpp.
    using Value = std::variant<AgentTaskUpdated, WorkspaceLoaded, WorkItemCreated, CompletedWorkItemsDeleted,
                               WorkItemsDeleted, WorkItemsRestored, WorkItemClaimed, WorkItemReleased,
                               WorkItemTextUpdated, WorkItemDetailsUpdated, ItemMoved, BlockerUpdated,
                               BlockerCleared, UnblockingTaskLinked, DecisionRequested, PersonUpserted,
                               AffectedPeopleAssigned, MeetingUpserted, MeetingLinked, MeetingUnlinked,
                               SuggestedRecoveryUpdated, AttachmentAdded, AttachmentRemoved,
                               AttachmentStoragePromoted, AssumptionCreated, AssumptionChallenged,
                               AssumptionCommented, AssumptionEscalated, AssumptionResolved, AssumptionExpired>;

    static constexpr std::size_t caseCount = std::variant_size_v<Value>;

    Value value;

    // Copying, moving, destroying and comparing the union instantiate its visit tables over
    // every case; they are compiled once, in the source file, instead of in every source
    // that passes one along.
    WorkspaceEvent(const WorkspaceEvent&);
    WorkspaceEvent(WorkspaceEvent&&) noexcept;
    WorkspaceEvent& operator=(const WorkspaceEvent&);
    WorkspaceEvent& operator=(WorkspaceEvent&&) noexcept;
    ~WorkspaceEvent();

    template <typename Case>
        requires AlternativeOf<std::remove_cvref_t<Case>, Value>
    WorkspaceEvent(Case&& event) : value(std::forward<Case>(event)) {}
    // The kind built in place from `args`: a reader passes something that converts to the
    // kind, so that the record it decodes is made where the event keeps it, not moved there.
    template <typename Case, typename... Args>
        requires AlternativeOf<Case, Value>
    explicit WorkspaceEvent(std::in_place_type_t<Case> kind, Args&&... args) : value(kind, std::forward<Args>(args)...) {}

    const WorkspaceEventID& id() const;
    const WorkspaceCommandID& commandID() const;
    Instant occurredAt() const;
    // The event type name of the kind: its case name, which is also the single key of the
    // event's JSON object. Servers and uploads carry it as "event_type".
    std::string_view eventType() const;

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    friend bool operator==(const WorkspaceEvent&, const WorkspaceEvent&);
    // The kind's position in the union, then every field in order.
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceEvent);
