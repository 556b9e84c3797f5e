#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/importing/csv/CSVColumnID.hpp"
#include "core/importing/csv/GenericStatusMapping.hpp"
#include "core/importing/plan/ImportTaskDisposition.hpp"

namespace dovede {

// Which column of a generic CSV plays which role. A column choice takes effect only when
// the table has a column equal to it in all three parts of its identity. Lives in memory
// only.
struct GenericCSVMapping {
    std::optional<CSVColumnID> title;
    std::optional<CSVColumnID> description;
    std::optional<CSVColumnID> status;
    // Read when the status cell is blank.
    std::optional<CSVColumnID> statusFallback;
    std::optional<CSVColumnID> project;
    // Read when the project cell is blank.
    std::optional<CSVColumnID> projectFallback;
    // The source system's identifier of the row (for Jira, the issue key).
    std::optional<CSVColumnID> sourceID;
    std::optional<CSVColumnID> sourceURL;
    // The base a link is made from with the source identifier.
    std::optional<std::string> sourceURLBase;
    // Kept as imported details.
    std::vector<CSVColumnID> retainedColumns;
    // The first equal entry wins.
    std::vector<GenericStatusMapping> statuses;
    // For a row whose status matches no entry.
    ImportTaskDisposition defaultDisposition = ImportTaskDisposition::backlog();
    // The destination when no project column takes effect.
    std::string fixedProjectName;

    friend bool operator==(const GenericCSVMapping&, const GenericCSVMapping&) = default;
};

}  // namespace dovede
