/*
 * Maps momentum state to the symbols, words and tones the screen shows, without keeping any state
 * of its own. The result of isUsingWorldModel is meant for statusLine, which takes it as a flag
 * and looks at the load state only when the flag is false. The variants are resolved by visiting
 * them with one lambda per alternative, and dates are worded through the calendar passed in.
 */
#include "core/projections/vizaduze/VizaduzePresentation.hpp"

#include <algorithm>

#include "core/models/shell/DovedeColor.hpp"
#include "core/support/text/NameInitials.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/time/ZonedCalendar.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::VizaduzePresentation {

// The limit itself is not compact: 759.5 stacks the cards, 760 does not.
bool isCompact(double width) { return width < compactWidthLimit; }

bool isUsingWorldModel(const MomentumWorldModelLoadState& loadState, bool holdsAnswerForOpenProject) {
    // Loaded alone is not enough, since the answer held may belong to a project other than the
    // open one.
    return std::holds_alternative<MomentumWorldModelLoadState::Loaded>(loadState.value) && holdsAnswerForOpenProject;
}

MomentumTabBadges badges(const MomentumLocalProjection& local, const MomentumTeamPressureSummary& shownTeamPressure) {
    // The list sizes are unsigned and are cast because brace initialisation refuses a narrowing
    // conversion to the signed counts.
    return {static_cast<std::int64_t>(local.tasksBlockingYou.size()),
            static_cast<std::int64_t>(local.tasksYoureBlocking.size()), shownTeamPressure.stalledVisibleCount,
            shownTeamPressure.visibleOnly};
}

MomentumStatusLine statusLine(const MomentumWorldModelLoadState& loadState, bool usingWorldModel) {
    using State = MomentumWorldModelLoadState;
    // Must come before the visit, whose Loaded case words the opposite situation: an answer is
    // loaded but not used.
    if (usingWorldModel) return {"checkmark.seal", "Workspace momentum signals loaded", SignalTone::positive};
    return std::visit(
        Overloaded{
            [](const State::Unavailable& value) {
                return MomentumStatusLine{"lock.shield", value.message, SignalTone::neutral};
            },
            [](const State::Failed& value) {
                return MomentumStatusLine{"exclamationmark.triangle", value.message, SignalTone::warning};
            },
            [](const State::Loaded&) {
                // Reached when the load finished but the caller's flag says that its figures are
                // not in use.
                return MomentumStatusLine{"lock.shield", "Using visible local signals", SignalTone::neutral};
            },
            [](const auto&) {
                // Takes every alternative not named above; the exact overloads win over this
                // generic one, so their order does not matter.
                return MomentumStatusLine{"hourglass", "Loading workspace momentum signals", SignalTone::info};
            },
        },
        loadState.value);
}

FlowRowGlyph statusGlyph(const TaskFlowRow& row) {
    // A stall arrives as the TaskFlowStall itself, while the other two outcomes are types nested
    // in the row.
    return std::visit(Overloaded{
                          [](const TaskFlowStall&) { return FlowRowGlyph{"pause.circle.fill", DovedeColor::critical}; },
                          [](const TaskFlowRow::Complete&) {
                              return FlowRowGlyph{"checkmark.circle.fill", DovedeColor::positive};
                          },
                          [](const TaskFlowRow::Moving&) { return FlowRowGlyph{"arrow.right.circle", DovedeColor::accent}; },
                      },
                      row.terminalState());
}

DayAxis dayAxis(const std::vector<TaskFlowDayCell>& cells, MomentumTimeRange range, const ZonedCalendar& calendar) {
    DayAxis axis;
    // The early return also protects front and back below, which are undefined on an empty vector.
    if (cells.empty()) return axis;
    if (range == MomentumTimeRange::sevenDays) {
        axis.weekdays.reserve(cells.size());
        // One label per cell in cell order, so the labels line up with the columns; first and last
        // stay empty in this form.
        for (const auto& cell : cells) axis.weekdays.push_back(calendar.formatSkeleton(cell.date, "EEEEEE"));
        return axis;
    }
    // Cells are taken to be in date order: the ends come from their positions, not from a search
    // for the earliest and latest date.
    axis.first = calendar.formatSkeleton(cells.front().date, "MMMd");
    axis.last = calendar.formatSkeleton(cells.back().date, "MMMd");
    return axis;
}

std::string initials(std::string_view shown) { return NameInitials::of(shown); }

bool showsWaitWarning(const WaitingOnRow& row, bool awayToday) { return row.isLongWait() && !awayToday; }

std::string waitingOnAccessibleName(const WaitingOnRow& row, const std::optional<std::string>& awayLine) {
    std::string spoken = row.shownName() + ", " + row.detail() + ".";
    // The away line must come without its own full stop, because one is added here.
    if (awayLine) spoken += " " + *awayLine + ".";
    return spoken + " Opens Varid Ez.";
}

PressurePill pressurePill(MomentumPressureBand band) {
    switch (band) {
        case MomentumPressureBand::low: return {"Low pressure", SignalTone::positive};
        case MomentumPressureBand::medium: return {"Attention needed", SignalTone::warning};
        case MomentumPressureBand::high: return {"High pressure", SignalTone::critical};
        case MomentumPressureBand::unknown: return {"Pressure pending", SignalTone::neutral};
    }
    // Gives a value outside the enumerators the same pill as an unknown band.
    return {"Pressure pending", SignalTone::neutral};
}

}  // namespace dovede::VizaduzePresentation
