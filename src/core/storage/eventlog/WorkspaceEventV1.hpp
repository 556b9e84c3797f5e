#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// An event of a version-1 event log, read only for what the current events no longer
// say: in version 1 a work item carried its blocker inside itself, and a details edit
// could set or clear that blocker. Decode only; every other key is ignored.
struct WorkspaceEventV1 {
    struct LegacyWorkItem {
        WorkItemID id;
        std::string title;
        std::string summary;
        std::optional<Blocker> blocker;
        friend bool operator==(const LegacyWorkItem&, const LegacyWorkItem&) = default;
    };
    struct WorkspaceLoadedPayload {
        WorkspaceEventID id;
        WorkspaceCommandID commandID;
        Instant at;
        std::vector<LegacyWorkItem> workItems;
        friend bool operator==(const WorkspaceLoadedPayload&, const WorkspaceLoadedPayload&) = default;
    };
    struct WorkItemCreatedPayload {
        WorkspaceEventID id;
        WorkspaceCommandID commandID;
        Instant at;
        LegacyWorkItem item;
        friend bool operator==(const WorkItemCreatedPayload&, const WorkItemCreatedPayload&) = default;
    };
    // The payload of "workItemsRestored".
    struct WorkItemsPayload {
        WorkspaceEventID id;
        WorkspaceCommandID commandID;
        Instant at;
        std::vector<LegacyWorkItem> items;
        friend bool operator==(const WorkItemsPayload&, const WorkItemsPayload&) = default;
    };
    struct WorkItemDetailsPayload {
        WorkspaceEventID id;
        WorkspaceCommandID commandID;
        Instant at;
        WorkItemID itemID;
        std::string title;
        std::string summary;
        std::optional<Blocker> blocker;
        // Whether the object held the key "blocker" at all, null included: a null
        // blocker cleared the item's blocker, a missing one left it alone.
        bool hasBlockerKey = false;
        friend bool operator==(const WorkItemDetailsPayload&, const WorkItemDetailsPayload&) = default;
    };
    // Any event of another kind; it implies no blocker event.
    struct Other {
        friend bool operator==(const Other&, const Other&) = default;
    };

    using Value = std::variant<WorkspaceLoadedPayload, WorkItemCreatedPayload, WorkItemsPayload, WorkItemDetailsPayload,
                               Other>;
    Value value;

    friend bool operator==(const WorkspaceEventV1&, const WorkspaceEventV1&) = default;
};

}  // namespace dovede
