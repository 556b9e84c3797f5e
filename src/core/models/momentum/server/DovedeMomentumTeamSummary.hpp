/*
 * Carries the team-wide buckets, leading reason codes, trend and confidence for one project as
 * plain values that can be compared and hashed. The summary names its own project, and nothing
 * here ties that identifier to the projectID of the reply that holds it.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The team as a whole in the momentum reply.
struct DovedeMomentumTeamSummary {
    // Plain text, as in the reply itself, not the ProjectID type that the local project list uses.
    std::string projectID;
    std::optional<std::string> activeBlockerCountBucket;
    std::optional<std::string> blockedPeopleCountBucket;
    std::optional<std::string> highPressurePeopleCountBucket;
    std::optional<std::string> criticalImpactBlockerCountBucket;
    std::vector<std::string> topReasonCodes;
    std::optional<std::string> trend;
    std::optional<double> confidence;

    // The JSON key table pairs with this order, and the neighbouring buckets share a type, so a
    // mismatch would compile and mix up their values.
    static constexpr auto members = std::tuple{
        &DovedeMomentumTeamSummary::projectID, &DovedeMomentumTeamSummary::activeBlockerCountBucket,
        &DovedeMomentumTeamSummary::blockedPeopleCountBucket,
        &DovedeMomentumTeamSummary::highPressurePeopleCountBucket,
        &DovedeMomentumTeamSummary::criticalImpactBlockerCountBucket, &DovedeMomentumTeamSummary::topReasonCodes,
        &DovedeMomentumTeamSummary::trend, &DovedeMomentumTeamSummary::confidence
    };

    friend bool operator==(const DovedeMomentumTeamSummary&, const DovedeMomentumTeamSummary&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DovedeMomentumTeamSummary);
