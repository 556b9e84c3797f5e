/*
 * Carries one task's identifier together with its impact, age, blocker kind, owner and confidence
 * as plain values that can be compared and hashed. Beyond the identifier, each single value is
 * optional, so a row can exist with nothing else known.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One task of the momentum reply: a task blocking the viewer, or one the viewer blocks.
struct DovedeMomentumTaskRow {
    WorkItemID workItemID;
    // Kept as text rather than an enum, so a band this program does not know can still be held.
    std::optional<std::string> impactBand;
    std::optional<double> impactScore;
    std::vector<std::string> reasonCodes;
    std::optional<std::string> ageBucket;
    std::optional<std::string> blockerKind;
    std::optional<PersonID> ownerPersonID;
    std::optional<double> confidence;

    // The JSON key table pairs with this order; moving an entry means moving its key too.
    static constexpr auto members = std::tuple{
        &DovedeMomentumTaskRow::workItemID, &DovedeMomentumTaskRow::impactBand, &DovedeMomentumTaskRow::impactScore,
        &DovedeMomentumTaskRow::reasonCodes, &DovedeMomentumTaskRow::ageBucket, &DovedeMomentumTaskRow::blockerKind,
        &DovedeMomentumTaskRow::ownerPersonID, &DovedeMomentumTaskRow::confidence
    };

    // Scores compare as doubles, so a row holding a NaN does not equal even itself.
    friend bool operator==(const DovedeMomentumTaskRow&, const DovedeMomentumTaskRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DovedeMomentumTaskRow);
