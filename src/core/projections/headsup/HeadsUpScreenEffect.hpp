#pragma once

#include <optional>
#include <variant>

#include "core/models/assumptions/AssumptionID.hpp"

namespace dovede {

// A write into the store that the heads-up screen asks for; the screen's host runs it once
// the new state is in place. These are the only writes of the screen itself.
struct HeadsUpScreenEffect {
    // The store's selected assumption follows the chosen card (none for a blocker).
    struct SetSelectedAssumption {
        std::optional<AssumptionID> assumptionID;
        friend bool operator==(const SetSelectedAssumption&, const SetSelectedAssumption&) = default;
    };
    // The store's requested row was read and is consumed, matched or not.
    struct ClearRequestedRow {
        friend bool operator==(const ClearRequestedRow&, const ClearRequestedRow&) = default;
    };

    using Value = std::variant<SetSelectedAssumption, ClearRequestedRow>;
    Value value;

    friend bool operator==(const HeadsUpScreenEffect&, const HeadsUpScreenEffect&) = default;
};

}  // namespace dovede
