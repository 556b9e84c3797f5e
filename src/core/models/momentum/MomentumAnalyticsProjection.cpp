/*
 * Derives the screen's texts and its shortened row list from the projection's stored fields.
 * Nothing is cached: the hidden-row count and label each rebuild the visible list, so they follow
 * the same cut as the rows on display.
 */
#include "core/models/momentum/MomentumAnalyticsProjection.hpp"

#include <algorithm>
#include <unordered_set>

namespace dovede {

std::vector<TaskFlowRow> MomentumAnalyticsProjection::visibleFlowRows() const {
    const auto stalled = static_cast<std::size_t>(
        std::count_if(flowRows.begin(), flowRows.end(), [](const TaskFlowRow& row) { return row.stall.has_value(); }));
    // The sizes are unsigned, so the comparison keeps the subtraction from wrapping. With the
    // limit of 12, 5 stalled rows leave room for 7 others; 14 stalled rows leave 0, and all 14 are
    // still shown.
    std::size_t budget = stalled >= visibleFlowRowLimit ? 0 : visibleFlowRowLimit - stalled;
    std::vector<TaskFlowRow> visible;
    // One pass in the original order, so stalled rows keep their place among the others instead of
    // moving to the front.
    for (const auto& row : flowRows) {
        if (row.stall) {
            visible.push_back(row);
        } else if (budget > 0) {
            visible.push_back(row);
            --budget;
        }
    }
    return visible;
}

std::size_t MomentumAnalyticsProjection::collapsedRowCount() const {
    return flowRows.size() - visibleFlowRows().size();
}

std::optional<std::string> MomentumAnalyticsProjection::collapsedRowsLabel() const {
    const auto visible = visibleFlowRows();
    if (flowRows.size() <= visible.size()) return std::nullopt;
    std::unordered_set<WorkItemID> shown;
    for (const auto& row : visible) shown.insert(row.id);
    bool allMoving = true;
    for (const auto& row : flowRows) {
        // Rows are matched by ID, since the visible list holds copies. One hidden row that does
        // not end moving is enough to drop the word "active".
        if (shown.contains(row.id)) continue;
        if (!std::holds_alternative<TaskFlowRow::Moving>(row.terminalState())) allMoving = false;
    }
    const std::string count = std::to_string(flowRows.size() - visible.size());
    return "+" + count + (allMoving ? " more active" : " more");
}

std::string MomentumAnalyticsProjection::deltaSummary() const {
    return delta.summary(currentScore.percentage, title(range));
}

std::optional<TaskFlowRow> MomentumAnalyticsProjection::deltaCauseRow() const {
    const TaskFlowRow* chosen = nullptr;
    for (const auto& row : flowRows) {
        // A row stalled without a date cannot be ranked, so it is passed over; if no row has a
        // date, there is no cause.
        if (!row.stall || !row.stall->stalledOn) continue;
        if (!chosen || *row.stall->stalledOn > *chosen->stall->stalledOn) chosen = &row;
    }
    if (!chosen) return std::nullopt;
    return *chosen;
}

std::optional<std::string> MomentumAnalyticsProjection::deltaCauseSummary() const {
    // A stalled row alone is no dip: without a falling delta there is no sentence.
    if (!std::holds_alternative<MomentumDelta::Falling>(delta.value)) return std::nullopt;
    const auto cause = deltaCauseRow();
    if (!cause) return std::nullopt;
    return "The dip is " + cause->title + " stalling.";
}

std::optional<std::string> MomentumAnalyticsProjection::assumptionsAwaitingCallLabel() const {
    // Zero and negative counts give no label, and 1 needs its own singular text.
    if (assumptionsAwaitingCall <= 0) return std::nullopt;
    if (assumptionsAwaitingCall == 1) return "1 assumption awaiting your call";
    return std::to_string(assumptionsAwaitingCall) + " assumptions awaiting your call";
}

}  // namespace dovede
