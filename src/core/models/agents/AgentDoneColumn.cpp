/*
 * Narrows the Done lane to the tasks worth showing, while remembering how many it held.
 */
#include "core/models/agents/AgentDoneColumn.hpp"

namespace dovede {

AgentDoneColumn AgentDoneColumn::make(std::vector<AgentTaskProjection> done, Instant now, AgentDoneWindow window,
                                      const std::optional<WorkItemID>& selection) {
    AgentDoneColumn column;
    column.window = window;
    // Counted before the erase, so `emptyNote` can tell a lane with nothing done from one whose
    // tasks all fell outside the window.
    column.laneCount = static_cast<std::int64_t>(done.size());
    std::erase_if(done, [&](const AgentTaskProjection& task) { return !isShown(task, now, window, selection); });
    column.shown = std::move(done);
    return column;
}

bool AgentDoneColumn::isShown(const AgentTaskProjection& task, Instant now, AgentDoneWindow window,
                              const std::optional<WorkItemID>& selection) {
    if (task.needsYou()) return true;
    if (selection && *selection == task.id) return true;
    return isWithinWindow(task, now, window);
}

bool AgentDoneColumn::isWithinWindow(const AgentTaskProjection& task, Instant now, AgentDoneWindow window) {
    // With an interval of 3600 seconds, a task done 3599 seconds ago is inside and one done
    // exactly 3600 seconds ago is outside.
    return task.doneTime() > now.addingSeconds(-agent_done_window::interval(window));
}

}  // namespace dovede
