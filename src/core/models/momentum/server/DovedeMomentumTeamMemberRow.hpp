/*
 * Carries a person's identifier with their pressure band, trend, blocker buckets and confidence as
 * plain values that can be compared and hashed. Only the identifier and the list of reason codes
 * are not optional, so an absent bucket stays distinct from an empty text.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One team member's pressure in the momentum reply.
struct DovedeMomentumTeamMemberRow {
    PersonID personID;
    std::optional<std::string> pressureBand;
    std::optional<std::string> trend;
    std::vector<std::string> visibleReasonCodes;
    // The four buckets are text, not numbers: code that wants to sort or add them has to interpret
    // them first.
    std::optional<std::string> activeBlockerCountBucket;
    std::optional<std::string> affectedPeopleCountBucket;
    std::optional<std::string> agingBlockerCountBucket;
    std::optional<std::string> criticalBlockerCountBucket;
    std::optional<double> confidence;

    // The JSON key table pairs with this order. The four buckets share one type, so an entry moved
    // here without its key would put one bucket's text under another's key with no compile error.
    static constexpr auto members = std::tuple{
        &DovedeMomentumTeamMemberRow::personID, &DovedeMomentumTeamMemberRow::pressureBand,
        &DovedeMomentumTeamMemberRow::trend, &DovedeMomentumTeamMemberRow::visibleReasonCodes,
        &DovedeMomentumTeamMemberRow::activeBlockerCountBucket,
        &DovedeMomentumTeamMemberRow::affectedPeopleCountBucket, &DovedeMomentumTeamMemberRow::agingBlockerCountBucket,
        &DovedeMomentumTeamMemberRow::criticalBlockerCountBucket, &DovedeMomentumTeamMemberRow::confidence
    };

    friend bool operator==(const DovedeMomentumTeamMemberRow&, const DovedeMomentumTeamMemberRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DovedeMomentumTeamMemberRow);
