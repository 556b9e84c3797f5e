/*
 * Derives a row's ending and its texts from the stall, the day cells and the downstream count.
 */
#include "core/models/momentum/TaskFlowRow.hpp"

namespace dovede {

TaskFlowRow::TerminalState TaskFlowRow::terminalState() const {
    // The stall outranks the cells, so a stalled row never reads as complete, whatever its last
    // day says.
    if (stall) return *stall;
    if (!cells.empty() && cells.back().state == TaskFlowDayState::complete) return Complete{};
    return Moving{};
}

std::optional<std::string> TaskFlowRow::downstreamLabel() const {
    if (downstreamCount <= 0) return std::nullopt;
    if (downstreamCount == 1) return "blocks 1 task";
    return "blocks " + std::to_string(downstreamCount) + " tasks";
}

std::string TaskFlowRow::accessibilitySummary() const {
    if (stall) {
        std::string text = title + ". " + stall->annotation;
        if (stall->releaseNote) text += ". " + *stall->releaseNote + ".";
        return text;
    }
    // The same test as in terminalState, so speech and ribbon agree; a row without cells is
    // active.
    if (!cells.empty() && cells.back().state == TaskFlowDayState::complete) return title + ". Completed this period.";
    return title + ". Active.";
}

}  // namespace dovede
