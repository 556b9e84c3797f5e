#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionState.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What a decision was made on, as the board showed it when the decision was sent: the
// assumption decided on (its state and how many decisions it had had), or the blocker
// whose holder is changed. Sent again after a stale refusal only while the board still
// shows the same.
struct DecisionBasis {
    struct OnAssumption {
        AssumptionID assumptionID;
        // None when the board did not hold the assumption.
        std::optional<AssumptionState> state;
        // Its challenges, escalations, resolutions and expiries; comments are not decisions.
        std::size_t decisions = 0;
        friend bool operator==(const OnAssumption&, const OnAssumption&) = default;
    };
    struct OnBlocker {
        WorkItemID itemID;
        // None when the task had no blocker.
        std::optional<Blocker> blocker;
        friend bool operator==(const OnBlocker&, const OnBlocker&) = default;
    };
    using Value = std::variant<OnAssumption, OnBlocker>;

    Value value;
    // The last server sequence of the board it was read from: only a change after it can
    // have overtaken the decision.
    std::int64_t seenThrough = 0;

    friend bool operator==(const DecisionBasis&, const DecisionBasis&) = default;
};

}  // namespace dovede
