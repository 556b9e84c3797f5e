#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/models/AssumptionResolutionOutcome.hpp"
#include "core/models/BlockerKind.hpp"
#include "core/models/BlockerWho.hpp"
#include "core/models/ChallengeType.hpp"
#include "core/models/Identifiers.hpp"
#include "core/models/MeetingMomentumEffect.hpp"
#include "core/models/TaskAttachment.hpp"
#include "core/models/UnionTableMacros.hpp"
#include "core/models/WorkItem.hpp"
#include "core/models/WorkItemStatusMove.hpp"
#include "core/models/WorkLane.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkStatusVocabulary.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/models/WorkspaceCommandTable.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede {

struct WorkspaceSnapshot;

// A request for one change to a project. Every case is a record whose first field is
// the command's identifier, which is also its idempotency key: every event the command
// produces carries it, and a command whose identifier already stands in a project's
// history changes nothing when validated again. The cases and their fields are listed
// once, in WorkspaceCommandTable.hpp.
//
//   WorkspaceCommand command = WorkspaceCommand::MoveItem{commandID, itemID, WorkStatus::inMotion};
//   if (const auto* move = command.getIf<WorkspaceCommand::MoveItem>()) ...
struct WorkspaceCommand {
#define DOVEDE_COMMAND_CASE_STRUCT(name, Name, position, fields)              \
    struct Name {                                                              \
        WorkspaceCommandID commandID;                                          \
        fields                                                                 \
        friend bool operator==(const Name&, const Name&) = default;            \
        std::size_t hashValue() const;                                         \
    };
    DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_STRUCT, DOVEDE_UNION_MEMBER_REQUIRED,
                                   DOVEDE_UNION_MEMBER_OPTIONAL)
#undef DOVEDE_COMMAND_CASE_STRUCT

#define DOVEDE_COMMAND_CASE_TYPE(name, Name, position, fields) , Name
    using Value = detail::VariantOfTail<void DOVEDE_WORKSPACE_COMMAND_TABLE(
        DOVEDE_COMMAND_CASE_TYPE, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD)>::type;
#undef DOVEDE_COMMAND_CASE_TYPE

    static constexpr std::size_t caseCount = std::variant_size_v<Value>;

    Value value;

    template <typename Case>
        requires detail::IsVariantAlternative<std::remove_cvref_t<Case>, Value>::value
    WorkspaceCommand(Case&& command) : value(std::forward<Case>(command)) {}

    // The identifier of whichever case this is.
    const WorkspaceCommandID& id() const;
    WorkspaceCommandKind kind() const;

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    friend bool operator==(const WorkspaceCommand&, const WorkspaceCommand&) = default;
    // The case's position in the union, then every field in order.
    std::size_t hashValue() const;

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

#define DOVEDE_COMMAND_CASE_STD_HASH(name, Name, position, fields) DOVEDE_STD_HASH(dovede::WorkspaceCommand::Name);
DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_STD_HASH, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_CASE_STD_HASH

DOVEDE_STD_HASH(dovede::WorkspaceCommand);
