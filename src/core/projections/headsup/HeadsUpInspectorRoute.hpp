#pragma once

#include <variant>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// Which inspector the heads-up screen shows for its selected item, with the record it
// found for it in the current snapshot.
struct HeadsUpInspectorRoute {
    // No item, or its assumption or blocker has left the snapshot.
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    struct AssumptionDecision {
        Assumption assumption;
        friend bool operator==(const AssumptionDecision&, const AssumptionDecision&) = default;
    };
    struct BlockerDecision {
        WorkItemID itemID;
        Blocker blocker;
        friend bool operator==(const BlockerDecision&, const BlockerDecision&) = default;
    };
    struct ChallengeResponse {
        Assumption assumption;
        friend bool operator==(const ChallengeResponse&, const ChallengeResponse&) = default;
    };

    using Value = std::variant<Nothing, AssumptionDecision, BlockerDecision, ChallengeResponse>;
    Value value;

    friend bool operator==(const HeadsUpInspectorRoute&, const HeadsUpInspectorRoute&) = default;
};

}  // namespace dovede
