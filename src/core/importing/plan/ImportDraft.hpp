#pragma once

#include <vector>

#include "core/importing/plan/ImportDestinationDraft.hpp"
#include "core/importing/plan/ImportProblem.hpp"
#include "core/importing/plan/ImportSource.hpp"
#include "core/support/types/CopyOnWriteList.hpp"

namespace dovede {

// A whole import as built from one source (or one batch): destinations in order of first
// appearance and the problems found while building it. A copy shares its destinations: an
// edit of one destination copies that one alone, and the others stay the same objects.
struct ImportDraft {
    ImportSource source;
    CopyOnWriteList<ImportDestinationDraft> destinations;
    std::vector<ImportProblem> problems;

    friend bool operator==(const ImportDraft&, const ImportDraft&) = default;
};

}  // namespace dovede
