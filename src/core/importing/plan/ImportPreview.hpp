#pragma once

#include <cstdint>
#include <vector>

#include "core/importing/plan/ImportCommitTaskV1.hpp"

namespace dovede {

// The counts shown before committing, and the first tasks of the plan (at most 20).
struct ImportPreview {
    std::int64_t projectCount = 0;
    std::int64_t activeTaskCount = 0;
    std::int64_t skippedTaskCount = 0;
    std::int64_t warningCount = 0;
    std::vector<ImportCommitTaskV1> sampleTasks;

    friend bool operator==(const ImportPreview&, const ImportPreview&) = default;
};

}  // namespace dovede
