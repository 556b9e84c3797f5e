/*
 * Gathers the headline, score and delta texts, the flow rows, the waiting lists and the badge
 * counts of one time range into a single value. The texts are stored ready to show, so a reader of
 * the document does no wording of its own. The nested rows and badges bring their own equality and
 * hash, which lets two whole projections be compared in one step.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/momentum/MomentumWireBadges.hpp"
#include "core/models/momentum/MomentumWireFlowRow.hpp"
#include "core/models/momentum/MomentumWireWaitingOnRow.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One range of the Vizaduze model as a document, every label already worded. Titles and
// names inside travel as data.
struct MomentumWireProjection {
    MomentumTimeRange range = MomentumTimeRange::sevenDays;
    std::optional<std::string> headlineEmphasis;
    std::string headlineRemainder;
    std::string scoreChipSummary;
    std::string deltaSummary;
    std::optional<std::string> deltaCauseSummary;
    SignalTone deltaTone = SignalTone::neutral;
    std::optional<std::string> assumptionsAwaitingCallLabel;
    std::vector<MomentumWireFlowRow> flowRows;
    std::optional<std::string> collapsedRowsLabel;
    std::vector<MomentumWireFlowRow> waitingOnYouRows;
    // Stored separately from the rows above and not computed from them here, so code that fills
    // the document sets both.
    bool hasWaitingOnYou = false;
    std::vector<MomentumWireWaitingOnRow> waitingOn;
    MomentumWireBadges badges;

    // The order must match the name list in MomentumWireProjectionJson.cpp. Several neighbours
    // share a type, such as the headline remainder and the score summary, so a swap on one side
    // alone would compile and put texts under the wrong names.
    static constexpr auto members = std::tuple{
        &MomentumWireProjection::range,           &MomentumWireProjection::headlineEmphasis,
        &MomentumWireProjection::headlineRemainder, &MomentumWireProjection::scoreChipSummary,
        &MomentumWireProjection::deltaSummary,    &MomentumWireProjection::deltaCauseSummary,
        &MomentumWireProjection::deltaTone,       &MomentumWireProjection::assumptionsAwaitingCallLabel,
        &MomentumWireProjection::flowRows,        &MomentumWireProjection::collapsedRowsLabel,
        &MomentumWireProjection::waitingOnYouRows, &MomentumWireProjection::hasWaitingOnYou,
        &MomentumWireProjection::waitingOn,       &MomentumWireProjection::badges};
    friend bool operator==(const MomentumWireProjection&, const MomentumWireProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWireProjection);
