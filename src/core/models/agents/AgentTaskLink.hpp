#pragma once

#include <optional>
#include <string>

#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// A link from an agent task to another task. A task the viewer cannot see is a hidden
// link: its identifier alone, no title, surface or status. One task is linked to from
// many others, so the texts of its link are made once and shared by every copy.
struct AgentTaskLink {
    WorkItemID id;
    std::optional<SharedText> title;
    std::optional<TaskSurfaceKind> surface;
    std::optional<SharedText> status;
    bool isDone = false;

    static AgentTaskLink hidden(WorkItemID id) { return AgentTaskLink{std::move(id), {}, {}, {}, false}; }

    bool isVisible() const { return title.has_value(); }
    std::string displayTitle() const { return title ? title->str() : std::string("A task you can't see"); }

    friend bool operator==(const AgentTaskLink&, const AgentTaskLink&) = default;
};

}  // namespace dovede
