#pragma once

#include <cstdint>
#include <string>

#include "core/importing/session/ImportDestinationSummaryOutcome.hpp"

namespace dovede {

// One line of a finished run.
struct ImportDestinationSummary {
    std::int64_t index = 0;
    std::string destinationName;
    ImportDestinationSummaryOutcome outcome;

    friend bool operator==(const ImportDestinationSummary&, const ImportDestinationSummary&) = default;
};

}  // namespace dovede
