/*
 * Carries one row of the ribbon as finished text plus its day cells, ready to be compared, hashed
 * or written as JSON.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/momentum/MomentumWireDayCell.hpp"
#include "core/models/momentum/MomentumWireTerminalState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One task's row of the flow ribbon, every text worded.
struct MomentumWireFlowRow {
    WorkItemID id;
    std::string title;
    // Empty when there is nothing to say; TaskFlowRow::downstreamLabel, for one, gives no text for
    // a count of zero.
    std::optional<std::string> downstreamLabel;
    MomentumWireTerminalState terminalState = MomentumWireTerminalState::moving;
    std::string accessibilitySummary;
    std::optional<std::string> stallAnnotation;
    std::optional<std::string> stallReleaseNote;
    std::vector<MomentumWireDayCell> cells;

    // Both the hash and the JSON field table depend on this tuple. The table gives names only, in
    // this order, so a field added or moved here has to be added or moved there too.
    static constexpr auto members = std::tuple{
        &MomentumWireFlowRow::id,           &MomentumWireFlowRow::title,
        &MomentumWireFlowRow::downstreamLabel, &MomentumWireFlowRow::terminalState,
        &MomentumWireFlowRow::accessibilitySummary, &MomentumWireFlowRow::stallAnnotation,
        &MomentumWireFlowRow::stallReleaseNote, &MomentumWireFlowRow::cells};
    friend bool operator==(const MomentumWireFlowRow&, const MomentumWireFlowRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumWireFlowRow);
