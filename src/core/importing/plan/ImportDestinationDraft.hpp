#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportSource.hpp"
#include "core/importing/plan/ImportTaskDraft.hpp"

namespace dovede {

// One project to create and its tasks, in source order.
struct ImportDestinationDraft {
    // As the source or the user gave it, not yet normalized.
    std::string projectName;
    ImportDestinationAuthority authority;
    std::vector<ImportTaskDraft> tasks;
    // Set when the destination came from a file of its own (a batch); it then takes the
    // place of the draft's source.
    std::optional<ImportSource> source;

    friend bool operator==(const ImportDestinationDraft& a, const ImportDestinationDraft& b) {
        return ImportNormalization::canonicallyEqual(a.projectName, b.projectName) && a.authority == b.authority &&
               a.tasks == b.tasks && a.source == b.source;
    }
};

}  // namespace dovede
