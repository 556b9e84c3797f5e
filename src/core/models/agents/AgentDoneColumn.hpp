#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The Done lane as shown: the done tasks still inside the window (or kept for needing
// the owner, or for being selected), and how many the lane holds in all.
struct AgentDoneColumn {
    AgentDoneWindow window = AgentDoneWindow::day;
    std::vector<AgentTaskProjection> shown;
    std::int64_t laneCount = 0;

    // `done` is the Done lane in board order; `shown` keeps that order. The tasks shown are
    // moved out of `done`, so a caller that no longer needs the lane hands it over.
    static AgentDoneColumn make(std::vector<AgentTaskProjection> done, Instant now, AgentDoneWindow window,
                                const std::optional<WorkItemID>& selection);
    static bool isShown(const AgentTaskProjection& task, Instant now, AgentDoneWindow window,
                        const std::optional<WorkItemID>& selection);
    // Whether the task was done strictly later than `now` less the window.
    static bool isWithinWindow(const AgentTaskProjection& task, Instant now, AgentDoneWindow window);

    std::optional<std::int64_t> count() const {
        return shown.empty() ? std::nullopt : std::optional(static_cast<std::int64_t>(shown.size()));
    }
    // The window's note when the lane holds done tasks but shows none.
    std::optional<std::string> emptyNote() const {
        if (!shown.empty() || laneCount < 1) return std::nullopt;
        return std::string(agent_done_window::emptyNote(window));
    }

    friend bool operator==(const AgentDoneColumn&, const AgentDoneColumn&) = default;
};

}  // namespace dovede
