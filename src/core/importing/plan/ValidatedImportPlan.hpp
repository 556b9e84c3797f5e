#pragma once

#include <vector>

#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"
#include "core/importing/plan/ValidatedImportDestination.hpp"

namespace dovede {

// What may be committed: the validated destinations in draft order and the warnings.
struct ValidatedImportPlan {
    NonEmptyArray<ValidatedImportDestination> destinations;
    std::vector<ImportProblem> warnings;

    // The destinations' intents in the same order, committed one at a time.
    NonEmptyArray<ImportCommitIntentV1> intents() const {
        NonEmptyArray<ImportCommitIntentV1> out{destinations.first.intent, {}};
        out.rest.reserve(destinations.rest.size());
        for (const auto& destination : destinations.rest) out.rest.push_back(destination.intent);
        return out;
    }

    friend bool operator==(const ValidatedImportPlan&, const ValidatedImportPlan&) = default;
};

}  // namespace dovede
