#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/momentum/MomentumLocalProjection.hpp"
#include "core/models/momentum/MomentumPressureBand.hpp"
#include "core/models/momentum/MomentumWorldModelLoadState.hpp"
#include "core/models/momentum/TaskFlowDayCell.hpp"
#include "core/models/momentum/TaskFlowRow.hpp"
#include "core/models/momentum/WaitingOnRow.hpp"
#include "core/models/shell/ThemeColor.hpp"
#include "core/projections/vizaduze/MomentumStatusLine.hpp"
#include "core/projections/vizaduze/MomentumTabBadges.hpp"

namespace dovede {
class ZonedCalendar;
}

// What the Vizaduze screen decides and words beyond the momentum projections: which team
// pressure it shows, its badges and status line, its width class, the ribbon's glyphs and
// day axis, and the waiting-on rows' avatars and spoken labels.
namespace dovede::VizaduzePresentation {

// Under this width (in points) the first tab stacks its two cards.
inline constexpr double compactWidthLimit = 760;
bool isCompact(double width);

// The server's figures are used only when its answer is loaded and belongs to the open
// project.
bool isUsingWorldModel(const MomentumWorldModelLoadState& loadState, bool holdsAnswerForOpenProject);
// The blocker tabs count this device's rows; team pressure counts the summary shown.
MomentumTabBadges badges(const MomentumLocalProjection& local, const MomentumTeamPressureSummary& shownTeamPressure);
MomentumStatusLine statusLine(const MomentumWorldModelLoadState& loadState, bool usingWorldModel);

// The symbol at the right end of a flow row and its colour.
struct FlowRowGlyph {
    std::string_view symbol;
    ThemeColor color;
    friend bool operator==(const FlowRowGlyph&, const FlowRowGlyph&) = default;
};
FlowRowGlyph statusGlyph(const TaskFlowRow& row);
// The day axis over the cells: a short weekday per day for 7 days; the first and the last
// date for a month (one date shows at both ends); nothing without cells.
struct DayAxis {
    std::vector<std::string> weekdays;
    std::optional<std::string> first;
    std::optional<std::string> last;
    friend bool operator==(const DayAxis&, const DayAxis&) = default;
};
DayAxis dayAxis(const std::vector<TaskFlowDayCell>& cells, MomentumTimeRange range, const ZonedCalendar& calendar);
inline constexpr std::string_view legendAccessibleName =
    "Key: solid means active, hatched means stalled, green means done.";

// "JD" from "jane doe smith": the first character of the first two words, upper-cased,
// direction and control characters left out;
// "?" when the name has no word.
std::string initials(std::string_view name);
// A long wait shows the avatar in the warning tone (else the accent's) unless the person
// is away today.
bool showsWaitWarning(const WaitingOnRow& row, bool awayToday);
// "Ana, 2 reviews · 5 days. Opens Varid Ez." (the section a row really opens); with the
// person's away note its line comes before the hint: "Ana, 2 reviews · 5 days. On holiday
// until 4 Dec. Opens Varid Ez."
std::string waitingOnAccessibleName(const WaitingOnRow& row, const std::optional<std::string>& awayLine = std::nullopt);
inline constexpr std::string_view waitingOnTitle = "You're waiting on";
inline constexpr std::string_view waitingOnDetail = "Who currently holds a blocker, and for how long.";
inline constexpr std::string_view waitingOnEmpty = "No one \u2014 every task is fully in your hands.";

// The team-pressure pill of a band and its tone.
struct PressurePill {
    std::string_view text;
    SignalTone tone = SignalTone::neutral;
    friend bool operator==(const PressurePill&, const PressurePill&) = default;
};
PressurePill pressurePill(MomentumPressureBand band);
// The symbols of the explainer's four items, in order.
inline constexpr std::array<std::string_view, 4> explainerSymbols{"chart.bar.fill", "arrow.up.right", "tag.fill",
                                                                  "lock.shield"};

}  // namespace dovede::VizaduzePresentation
