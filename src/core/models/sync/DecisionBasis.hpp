#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionState.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What a decision was made on, as the board its maker pressed on showed it: the assumption
// decided on (its state and how many decisions it had had), or the blocker as read (whether
// it was there, who held it, its words). It travels with the command wherever the command
// waits, and the server takes the command only while its project still shows the same (the
// append's conditional form, as HTTP's If-Match).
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
        // The blocker as read: who held it and its words.
        struct Read {
            std::optional<PersonID> holder;
            std::string reason;
            friend bool operator==(const Read&, const Read&) = default;
        };
        WorkItemID itemID;
        // None when the task had no blocker.
        std::optional<Read> blocker;
        // Whether its words count: for a decision that hands the blocker on or clears it. An
        // edit of the words under the same holder counts only that the blocker is there and
        // who holds it, so the owner's own earlier words never make it stale.
        bool wordsCount = true;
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
