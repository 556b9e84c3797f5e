#pragma once

#include <unordered_set>
#include <variant>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

// What one event is about, as far as the shared cache compaction cares: the work items,
// assumptions and people it names, whether it records a meeting or the workspace load, and
// whether it ends or revives items or ends assumptions. Everything else in the event is
// ignored.
struct EventReferences {
    struct ItemsEnded {
        std::vector<WorkItemID> itemIDs;
        friend bool operator==(const ItemsEnded&, const ItemsEnded&) = default;
    };
    struct ItemsRevived {
        std::vector<WorkItemID> itemIDs;
        friend bool operator==(const ItemsRevived&, const ItemsRevived&) = default;
    };
    struct AssumptionsEnded {
        std::vector<AssumptionID> assumptionIDs;
        friend bool operator==(const AssumptionsEnded&, const AssumptionsEnded&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    using Lifecycle = std::variant<ItemsEnded, ItemsRevived, AssumptionsEnded, None>;

    std::unordered_set<WorkItemID> itemIDs;
    std::unordered_set<AssumptionID> assumptionIDs;
    std::unordered_set<PersonID> personIDs;
    bool isMeetingEvent = false;
    bool isWorkspaceLoaded = false;
    Lifecycle lifecycle = None{};

    EventReferences() = default;
    // The references of one event.
    explicit EventReferences(const WorkspaceEvent& of);

    friend bool operator==(const EventReferences&, const EventReferences&) = default;
};

}  // namespace dovede
