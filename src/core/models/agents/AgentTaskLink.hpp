#pragma once

#include <optional>
#include <string>

#include "core/models/responsibility/TaskSurfaceKind.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// A link from an agent task to another task. A task the viewer cannot see is a hidden
// link: its identifier alone, no title, surface or status.
struct AgentTaskLink {
    WorkItemID id;
    std::optional<std::string> title;
    std::optional<TaskSurfaceKind> surface;
    std::optional<std::string> status;
    bool isDone = false;

    static AgentTaskLink hidden(WorkItemID id) { return AgentTaskLink{std::move(id), {}, {}, {}, false}; }

    bool isVisible() const { return title.has_value(); }
    std::string displayTitle() const { return title ? *title : std::string("A task you can't see"); }

    friend bool operator==(const AgentTaskLink&, const AgentTaskLink&) = default;
};

}  // namespace dovede
