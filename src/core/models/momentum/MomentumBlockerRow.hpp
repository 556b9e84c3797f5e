#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/momentum/MomentumBlockerSource.hpp"
#include "core/models/momentum/MomentumImpactBand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One held-back task of the blocker tabs, ranked by its estimated impact. Titles, details
// and names come from the project or the server and are shown as plain text.
struct MomentumBlockerRow {
    static constexpr std::string_view statusOnlyReasonLabel = "Visible stalled work";

    WorkItemID id;
    std::string title;
    std::optional<std::string> detail;
    std::optional<PersonID> ownerID;
    std::optional<std::string> ownerName;
    // None when only the task's status stalls it.
    std::optional<BlockerKind> blockerKind;
    std::int64_t downstreamCount = 0;
    std::int64_t affectedPersonCount = 0;
    double impactScore = 0;
    MomentumImpactBand impactBand = MomentumImpactBand::low;
    std::vector<std::string> reasonLabels;
    std::string nextActionTitle;
    std::optional<std::int64_t> waitingDays;
    std::optional<std::string> waitingLabel;
    bool hasVisibleTask = false;
    bool canClearBlocker = false;
    MomentumBlockerSource source = MomentumBlockerSource::localEstimate;

    static constexpr auto members = std::tuple{
        &MomentumBlockerRow::id,           &MomentumBlockerRow::title,          &MomentumBlockerRow::detail,
        &MomentumBlockerRow::ownerID,      &MomentumBlockerRow::ownerName,      &MomentumBlockerRow::blockerKind,
        &MomentumBlockerRow::downstreamCount, &MomentumBlockerRow::affectedPersonCount,
        &MomentumBlockerRow::impactScore,  &MomentumBlockerRow::impactBand,     &MomentumBlockerRow::reasonLabels,
        &MomentumBlockerRow::nextActionTitle, &MomentumBlockerRow::waitingDays, &MomentumBlockerRow::waitingLabel,
        &MomentumBlockerRow::hasVisibleTask, &MomentumBlockerRow::canClearBlocker, &MomentumBlockerRow::source};

    std::string_view sourceLabel() const { return label(source); }
    // The owner's name, or "Unassigned".
    std::string ownerLabel() const;
    std::string waitingPartyLabel() const;
    SignalTone waitingTone() const;
    // "Stalled", "Stalled · 4d", "Stalled · <1d".
    std::string waitingChipLabel() const;
    // "Decision needed · Ana".
    std::string reasonOwnerLine() const;
    // "Blocks 2"; none with nothing downstream.
    std::optional<std::string> downstreamChipLabel() const;
    bool hasDownstreamRisk() const { return downstreamCount > 0; }
    bool hasNudgeTarget() const { return ownerID.has_value(); }
    // The first word of the owner's name, split at plain blanks only.
    std::optional<std::string> ownerFirstName() const;
    std::string nudgeActionTitle() const;

    friend bool operator==(const MomentumBlockerRow&, const MomentumBlockerRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

namespace MomentumWaitingAge {

// "3d"; "<1d" for 0 or fewer days.
std::string shortLabel(std::int64_t days);

}  // namespace MomentumWaitingAge

namespace MomentumNudgeMessage {

// The message a viewer can send to a blocker's owner.
std::string shareText(const MomentumBlockerRow& row);

}  // namespace MomentumNudgeMessage

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumBlockerRow);
