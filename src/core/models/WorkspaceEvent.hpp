#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/models/AgentTaskChange.hpp"
#include "core/models/Assumption.hpp"
#include "core/models/AssumptionResolutionOutcome.hpp"
#include "core/models/Blocker.hpp"
#include "core/models/ChallengeType.hpp"
#include "core/models/Identifiers.hpp"
#include "core/models/Meeting.hpp"
#include "core/models/Person.hpp"
#include "core/models/TaskAttachment.hpp"
#include "core/models/UnionTableMacros.hpp"
#include "core/models/WorkItem.hpp"
#include "core/models/WorkItemDependencyDeltaV2.hpp"
#include "core/models/WorkItemReleaseCause.hpp"
#include "core/models/WorkItemReleaseReason.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceEventTable.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede {

// One recorded change to a project. Every kind is a record that starts with the event's
// own identifier, the identifier of the command that caused it and the time of the
// change. The kinds and their fields are listed once, in WorkspaceEventTable.hpp.
//
//   WorkspaceEvent event = WorkspaceEvent::ItemMoved{eventID, commandID, at, itemID, WorkStatus::complete};
struct WorkspaceEvent {
#define DOVEDE_EVENT_CASE_STRUCT(name, Name, fields)                \
    struct Name {                                                    \
        WorkspaceEventID id;                                         \
        WorkspaceCommandID commandID;                                \
        Instant at;                                                  \
        fields                                                       \
        friend bool operator==(const Name&, const Name&) = default;  \
        std::size_t hashValue() const;                               \
    };
    DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_STRUCT, DOVEDE_UNION_MEMBER_REQUIRED, DOVEDE_UNION_MEMBER_OPTIONAL,
                                 DOVEDE_UNION_MEMBER_OPTIONAL)
#undef DOVEDE_EVENT_CASE_STRUCT

#define DOVEDE_EVENT_CASE_TYPE(name, Name, fields) , Name
    using Value = detail::VariantOfTail<void DOVEDE_WORKSPACE_EVENT_TABLE(
        DOVEDE_EVENT_CASE_TYPE, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD)>::type;
#undef DOVEDE_EVENT_CASE_TYPE

    static constexpr std::size_t caseCount = std::variant_size_v<Value>;

    Value value;

    template <typename Case>
        requires detail::IsVariantAlternative<std::remove_cvref_t<Case>, Value>::value
    WorkspaceEvent(Case&& event) : value(std::forward<Case>(event)) {}

    const WorkspaceEventID& id() const;
    const WorkspaceCommandID& commandID() const;
    Instant occurredAt() const;

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }
    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }

    friend bool operator==(const WorkspaceEvent&, const WorkspaceEvent&) = default;
    // The kind's position in the union, then every field in order.
    std::size_t hashValue() const;
};

}  // namespace dovede

#define DOVEDE_EVENT_CASE_STD_HASH(name, Name, fields) DOVEDE_STD_HASH(dovede::WorkspaceEvent::Name);
DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_STD_HASH, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD,
                             DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_EVENT_CASE_STD_HASH

DOVEDE_STD_HASH(dovede::WorkspaceEvent);
