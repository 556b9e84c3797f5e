#pragma once

#include <cstdint>
#include <vector>

#include "core/importing/plan/ImportCommitIntentV1.hpp"
#include "core/importing/plan/ImportProblem.hpp"

namespace dovede {

// One destination that passed validation, with its commit intent.
struct ValidatedImportDestination {
    ImportCommitIntentV1 intent;
    // Its skipped rows that passed the title and summary checks.
    std::int64_t skippedTaskCount = 0;
    std::vector<ImportProblem> warnings;

    friend bool operator==(const ValidatedImportDestination&, const ValidatedImportDestination&) = default;
};

}  // namespace dovede
