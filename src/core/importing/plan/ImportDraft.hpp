#pragma once

#include <vector>

#include "core/importing/plan/ImportDestinationDraft.hpp"
#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/plan/ImportSource.hpp"

namespace dovede {

// A whole import as built from one source (or one batch): destinations in order of first
// appearance and the problems found while building it.
struct ImportDraft {
    ImportSource source;
    std::vector<ImportDestinationDraft> destinations;
    std::vector<ImportProblem> problems;

    friend bool operator==(const ImportDraft&, const ImportDraft&) = default;
};

}  // namespace dovede
