#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/MomentumDelta.hpp"
#include "core/models/momentum/MomentumHeadline.hpp"
#include "core/models/momentum/MomentumScoreProjection.hpp"
#include "core/models/momentum/MomentumTrendPoint.hpp"
#include "core/models/momentum/TaskFlowRow.hpp"
#include "core/models/momentum/WaitingOnRow.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The whole model of the Vizaduze screen for one project and range, with every text
// derived from its fields.
struct MomentumAnalyticsProjection {
    static constexpr std::size_t visibleFlowRowLimit = 12;

    MomentumTimeRange range = MomentumTimeRange::sevenDays;
    MomentumScoreProjection currentScore;
    std::vector<MomentumTrendPoint> momentumTrend;
    std::vector<TaskFlowRow> flowRows;
    MomentumHeadline headline;
    MomentumDelta delta;
    std::vector<WaitingOnRow> waitingOn;
    std::int64_t assumptionsAwaitingCall = 0;
    std::vector<TaskFlowRow> waitingOnYouRows;

    static constexpr auto members = std::tuple{
        &MomentumAnalyticsProjection::range,           &MomentumAnalyticsProjection::currentScore,
        &MomentumAnalyticsProjection::momentumTrend,   &MomentumAnalyticsProjection::flowRows,
        &MomentumAnalyticsProjection::headline,        &MomentumAnalyticsProjection::delta,
        &MomentumAnalyticsProjection::waitingOn,       &MomentumAnalyticsProjection::assumptionsAwaitingCall,
        &MomentumAnalyticsProjection::waitingOnYouRows};

    // Every stalled row, then the others in order while fewer than 12 rows are shown.
    std::vector<TaskFlowRow> visibleFlowRows() const;
    std::size_t collapsedRowCount() const;
    // "+4 more active" when every hidden row ends moving, else "+4 more"; none when
    // nothing is hidden.
    std::optional<std::string> collapsedRowsLabel() const;
    std::string deltaSummary() const;
    // The stalled row with the latest `stalledOn` (the first of equal dates).
    std::optional<TaskFlowRow> deltaCauseRow() const;
    // "The dip is <title> stalling." while the score falls.
    std::optional<std::string> deltaCauseSummary() const;
    std::optional<std::string> assumptionsAwaitingCallLabel() const;
    bool hasWaitingOnYou() const { return !waitingOnYouRows.empty(); }

    friend bool operator==(const MomentumAnalyticsProjection&, const MomentumAnalyticsProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumAnalyticsProjection);
