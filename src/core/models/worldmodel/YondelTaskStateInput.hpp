#pragma once

#include <optional>
#include <string>

#include "core/models/worldmodel/YondelCanonicalUUID.hpp"
#include "core/models/worldmodel/YondelSourceTaskState.hpp"
#include "core/models/worldmodel/YondelTaskTransitionBasis.hpp"

namespace dovede {

// A task's change of state. `priorStateAvailable` is set by the caller from what it
// verified; the prior state is present exactly when it is available, and the next state is
// absent exactly for a delete.
struct YondelTaskStateInput {
    std::string inputKind = "task_state";
    YondelTaskTransitionBasis eventKind = YondelTaskTransitionBasis::create;
    YondelCanonicalUUID taskID;
    bool priorStateAvailable = false;
    std::optional<YondelSourceTaskState> priorState;
    std::optional<YondelSourceTaskState> nextState;

    friend bool operator==(const YondelTaskStateInput&, const YondelTaskStateInput&) = default;
};

}  // namespace dovede
