#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/importing/plan/ImportDestinationDraft.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/plan/ImportTaskDisposition.hpp"
#include "core/importing/settings/TodoistSectionMappingRow.hpp"

// The section-mapping list of one Todoist destination: its tasks grouped by source
// section, and one disposition applied to a whole section.
namespace dovede::TodoistSectionMappingProjection {

// One row per distinct section in order of first appearance; no section is a value of
// its own.
std::vector<TodoistSectionMappingRow> rows(const ImportDestinationDraft& destination);

// The draft with the disposition set on every task of that section of that destination;
// unchanged for an index outside the draft. Not validated here.
ImportDraft applying(const ImportTaskDisposition& disposition, const std::optional<std::string>& sectionTitle,
                     std::int64_t destinationIndex, ImportDraft draft);

}  // namespace dovede::TodoistSectionMappingProjection
