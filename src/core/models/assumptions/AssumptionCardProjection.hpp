#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/workspace/Provenance.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One assumption as a card: its state in words, what rests on it and how much, and what
// the card was derived from.
struct AssumptionCardProjection {
    AssumptionID id;
    std::string title;
    std::string description;
    std::string stateTitle;
    std::string badgeTitle;
    SignalTone tone = SignalTone::neutral;
    // The titles of the linked tasks the viewer can see, with a note for private ones.
    std::string linkedWork;
    std::string affectedPeople;
    // The linked meeting's title, when the snapshot holds the meeting.
    std::optional<std::string> meeting;
    std::string downstreamImpact;
    // From 35 to 100.
    std::int64_t momentumImpactScore = 35;
    // What is left of the operating window; absent without an expiry date.
    std::optional<std::string> expiresText;
    Provenance provenance;

    friend bool operator==(const AssumptionCardProjection&, const AssumptionCardProjection&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, title, description, stateTitle, badgeTitle, tone, linkedWork, affectedPeople, meeting,
                        downstreamImpact, momentumImpactScore, expiresText, provenance)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AssumptionCardProjection);
