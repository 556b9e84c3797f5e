#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

#include "core/models/workspace/WorkItemStatusMove.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/workspace/WorkStatusVocabulary.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/models/commands/AddAttachment.hpp"
#include "core/models/commands/AssignAffectedPeople.hpp"
#include "core/models/commands/ChallengeAssumption.hpp"
#include "core/models/commands/ClaimWorkItem.hpp"
#include "core/models/commands/ClearBlocker.hpp"
#include "core/models/commands/ClearCompletedWorkItems.hpp"
#include "core/models/commands/CommentOnAssumption.hpp"
#include "core/models/commands/CreateAssumption.hpp"
#include "core/models/commands/CreateWorkItem.hpp"
#include "core/models/commands/CreateWorkItemInLane.hpp"
#include "core/models/commands/CreateWorkItemInLaneWithBlocker.hpp"
#include "core/models/commands/CreateWorkItemWithBlocker.hpp"
#include "core/models/commands/DeleteCompletedWorkItem.hpp"
#include "core/models/commands/DeleteWorkItems.hpp"
#include "core/models/commands/EscalateAssumption.hpp"
#include "core/models/commands/ExpireAssumption.hpp"
#include "core/models/commands/LinkMeeting.hpp"
#include "core/models/commands/LinkUnblockingTask.hpp"
#include "core/models/commands/LoadSampleWorkspace.hpp"
#include "core/models/commands/MarkDecisionNeeded.hpp"
#include "core/models/commands/MoveItem.hpp"
#include "core/models/commands/MoveItemToLane.hpp"
#include "core/models/commands/ReleaseWorkItem.hpp"
#include "core/models/commands/RemoveAttachment.hpp"
#include "core/models/commands/RenamePerson.hpp"
#include "core/models/commands/ResolveAssumption.hpp"
#include "core/models/commands/RestoreWorkItems.hpp"
#include "core/models/commands/UnlinkMeeting.hpp"
#include "core/models/commands/UpdateBlocker.hpp"
#include "core/models/commands/UpdateBlockerFields.hpp"
#include "core/models/commands/UpdateSuggestedRecovery.hpp"
#include "core/models/commands/UpdateWorkItemDependencies.hpp"
#include "core/models/commands/UpdateWorkItemDetails.hpp"
#include "core/models/commands/UpdateWorkItemText.hpp"
#include "core/models/commands/UpsertMeeting.hpp"
#include "core/models/commands/UpsertPerson.hpp"
#include "core/support/types/CaseUnion.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

struct WorkspaceSnapshot;

namespace commands {

// The cases in the order of the command union (the JSON reader and the hash follow it).
// A new case also needs a CaseCodec in WorkspaceCommandJson.cpp.
using WorkspaceCommandCases = std::variant<LoadSampleWorkspace, CreateWorkItem, CreateWorkItemInLane,
                                           CreateWorkItemWithBlocker, CreateWorkItemInLaneWithBlocker,
                                           DeleteCompletedWorkItem, DeleteWorkItems, ClearCompletedWorkItems,
                                           RestoreWorkItems, ClaimWorkItem, ReleaseWorkItem, UpdateWorkItemText,
                                           UpdateWorkItemDetails, UpdateWorkItemDependencies, MoveItem,
                                           MoveItemToLane, UpdateBlocker, UpdateBlockerFields, ClearBlocker,
                                           LinkUnblockingTask, MarkDecisionNeeded, UpsertPerson, RenamePerson,
                                           AssignAffectedPeople, UpsertMeeting, LinkMeeting, UnlinkMeeting,
                                           UpdateSuggestedRecovery, AddAttachment, RemoveAttachment, CreateAssumption,
                                           ChallengeAssumption, CommentOnAssumption, EscalateAssumption,
                                           ResolveAssumption, ExpireAssumption>;

}  // namespace commands

extern template struct CaseUnion<commands::WorkspaceCommandCases>;

// A request for one change to a project. Every case is a record whose first field is
// the command's identifier, which is also its idempotency key: every event the command
// produces carries it, and a command whose identifier already stands in a project's
// history changes nothing when validated again. Each case is a plain struct in
// core/models/commands/, named here by the union.
//
//   WorkspaceCommand command = WorkspaceCommand::MoveItem{commandID, itemID, WorkStatus::inMotion};
//   if (const auto* move = command.getIf<WorkspaceCommand::MoveItem>()) ...
struct WorkspaceCommand : CaseUnion<commands::WorkspaceCommandCases> {
    using LoadSampleWorkspace = commands::LoadSampleWorkspace;
    using CreateWorkItem = commands::CreateWorkItem;
    using CreateWorkItemInLane = commands::CreateWorkItemInLane;
    using CreateWorkItemWithBlocker = commands::CreateWorkItemWithBlocker;
    using CreateWorkItemInLaneWithBlocker = commands::CreateWorkItemInLaneWithBlocker;
    using DeleteCompletedWorkItem = commands::DeleteCompletedWorkItem;
    using DeleteWorkItems = commands::DeleteWorkItems;
    using ClearCompletedWorkItems = commands::ClearCompletedWorkItems;
    using RestoreWorkItems = commands::RestoreWorkItems;
    using ClaimWorkItem = commands::ClaimWorkItem;
    using ReleaseWorkItem = commands::ReleaseWorkItem;
    using UpdateWorkItemText = commands::UpdateWorkItemText;
    using UpdateWorkItemDetails = commands::UpdateWorkItemDetails;
    using UpdateWorkItemDependencies = commands::UpdateWorkItemDependencies;
    using MoveItem = commands::MoveItem;
    using MoveItemToLane = commands::MoveItemToLane;
    using UpdateBlocker = commands::UpdateBlocker;
    using UpdateBlockerFields = commands::UpdateBlockerFields;
    using ClearBlocker = commands::ClearBlocker;
    using LinkUnblockingTask = commands::LinkUnblockingTask;
    using MarkDecisionNeeded = commands::MarkDecisionNeeded;
    using UpsertPerson = commands::UpsertPerson;
    using RenamePerson = commands::RenamePerson;
    using AssignAffectedPeople = commands::AssignAffectedPeople;
    using UpsertMeeting = commands::UpsertMeeting;
    using LinkMeeting = commands::LinkMeeting;
    using UnlinkMeeting = commands::UnlinkMeeting;
    using UpdateSuggestedRecovery = commands::UpdateSuggestedRecovery;
    using AddAttachment = commands::AddAttachment;
    using RemoveAttachment = commands::RemoveAttachment;
    using CreateAssumption = commands::CreateAssumption;
    using ChallengeAssumption = commands::ChallengeAssumption;
    using CommentOnAssumption = commands::CommentOnAssumption;
    using EscalateAssumption = commands::EscalateAssumption;
    using ResolveAssumption = commands::ResolveAssumption;
    using ExpireAssumption = commands::ExpireAssumption;

    using CaseUnion::CaseUnion;

    // The identifier of whichever case this is.
    const WorkspaceCommandID& id() const;
    WorkspaceCommandKind kind() const;

    // --- Classification without a snapshot

    WorkStatusVocabulary statusVocabulary() const;
    // True exactly for the commands whose status vocabulary is bundled.
    bool carriesWorkStatusParameter() const;
    // The status a create command gives its new work item.
    std::optional<WorkStatus> createdStatus() const;
    // The event count against a snapshot in which no work item has a blocker.
    int eventIDCount() const;
    // The form the workspace server receives: lane-based cases become their status-based
    // equivalents, with reasons composed from who and what. Other commands are unchanged.
    WorkspaceCommand sharedServerEquivalent() const;
    // The commands that change a work item's attachments; in a shared project they are
    // applied on this machine only.
    bool isLocalAttachmentMutation() const;

    // --- Classification against the snapshot the command is meant for

    // How many events, and so event identifiers, validating the command uses (at least 1).
    int eventIDCount(const WorkspaceSnapshot& against) const;
    // Whether validating the command would change nothing.
    bool isNoOp(const WorkspaceSnapshot& against) const;
    std::optional<WorkItemStatusMove> statusMove(const WorkspaceSnapshot& in) const;
    // The status move when it takes the work item into another lane.
    std::optional<WorkItemStatusMove> laneCrossingMove(const WorkspaceSnapshot& in) const;
    // The work items the command writes to.
    std::set<WorkItemID> contextWriteItemIDs(const WorkspaceSnapshot& in) const;
    // The work items that only their owner may change through this command.
    std::set<WorkItemID> ownerOnlyItemIDs(const WorkspaceSnapshot& in) const;
    // For a create command that has been applied: the work item it made, while it exists.
    std::optional<WorkItemID> createdWorkItemID(const WorkspaceSnapshot& in) const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceCommand);
