#pragma once

#include <cstdint>
#include <vector>

#include "core/importing/session/ImportDestinationSummary.hpp"

namespace dovede {

// What a finished run achieved. The imported and cancelled counts add up to the entries.
struct ImportRunSummary {
    std::int64_t importedProjects = 0;
    std::int64_t importedTasks = 0;
    std::int64_t cancelledProjects = 0;
    std::vector<ImportDestinationSummary> destinations;

    friend bool operator==(const ImportRunSummary&, const ImportRunSummary&) = default;
};

}  // namespace dovede
