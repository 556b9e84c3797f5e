#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/models/momentum/MomentumPressureBand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One person of the team-pressure card.
struct MomentumTeamPressurePersonRow {
    PersonID id;
    std::string name;
    MomentumPressureBand pressureBand = MomentumPressureBand::unknown;
    std::optional<std::string> trendLabel;
    std::vector<std::string> reasonLabels;
    std::vector<std::string> bucketLabels;
    std::optional<double> confidence;

    static constexpr auto members = std::tuple{
        &MomentumTeamPressurePersonRow::id,           &MomentumTeamPressurePersonRow::name,
        &MomentumTeamPressurePersonRow::pressureBand, &MomentumTeamPressurePersonRow::trendLabel,
        &MomentumTeamPressurePersonRow::reasonLabels, &MomentumTeamPressurePersonRow::bucketLabels,
        &MomentumTeamPressurePersonRow::confidence};
    // The name as the card draws and speaks it: isolated and bounded, since it is the
    // person's own and may hold anything.
    std::string shownName() const;

    friend bool operator==(const MomentumTeamPressurePersonRow&, const MomentumTeamPressurePersonRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

// The people of one pressure band, in the summary's order.
struct MomentumPressureBandGroup {
    MomentumPressureBand band = MomentumPressureBand::unknown;
    std::vector<MomentumTeamPressurePersonRow> people;

    std::string_view id() const { return rawValue(band); }
    friend bool operator==(const MomentumPressureBandGroup&, const MomentumPressureBandGroup&) = default;
};

// The team-pressure card: this device's visible signals or the workspace's readings.
struct MomentumTeamPressureSummary {
    bool visibleOnly = true;
    std::int64_t stalledVisibleCount = 0;
    std::int64_t tasksBlockingYouCount = 0;
    std::int64_t tasksYoureBlockingCount = 0;
    std::vector<std::string> reasonCategories;
    std::vector<MomentumTeamPressurePersonRow> personRows;
    std::vector<std::string> aggregateLabels;

    static constexpr auto members = std::tuple{
        &MomentumTeamPressureSummary::visibleOnly,          &MomentumTeamPressureSummary::stalledVisibleCount,
        &MomentumTeamPressureSummary::tasksBlockingYouCount, &MomentumTeamPressureSummary::tasksYoureBlockingCount,
        &MomentumTeamPressureSummary::reasonCategories,     &MomentumTeamPressureSummary::personRows,
        &MomentumTeamPressureSummary::aggregateLabels};

    // Nothing to show; the two task counts play no part.
    bool isEmpty() const {
        return stalledVisibleCount == 0 && reasonCategories.empty() && personRows.empty() && aggregateLabels.empty();
    }
    std::string_view scopeLabel() const { return visibleOnly ? "Visible local signals only" : "Workspace signals"; }
    std::string_view stalledVisibleLabel() const { return visibleOnly ? "Stalled tasks" : "People with readings"; }
    // The non-empty bands in the order high, medium, low, unknown.
    std::vector<MomentumPressureBandGroup> pressureBandGroups() const;

    friend bool operator==(const MomentumTeamPressureSummary&, const MomentumTeamPressureSummary&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumTeamPressurePersonRow);
DOVEDE_STD_HASH(dovede::MomentumTeamPressureSummary);
