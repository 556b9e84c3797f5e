#pragma once

#include <vector>

#include "core/importing/plan/ImportPreview.hpp"
#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"
#include "core/importing/plan/Validation.hpp"
#include "core/importing/plan/ValidatedImportPlan.hpp"

namespace dovede {

// The outcome of validating one draft: the preview, every problem (the draft's first),
// and either the blocking problems or the plan.
struct ImportAnalysis {
    ImportPreview preview;
    std::vector<ImportProblem> problems;
    Validation<NonEmptyArray<ImportProblem>, ValidatedImportPlan> validation;

    friend bool operator==(const ImportAnalysis&, const ImportAnalysis&) = default;
};

}  // namespace dovede
