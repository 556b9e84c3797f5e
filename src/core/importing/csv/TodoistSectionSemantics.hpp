#pragma once

#include <optional>
#include <string_view>

#include "core/importing/plan/ImportTaskDisposition.hpp"

// What a Todoist section's name says about its tasks: done sections are skipped, sections
// under way become in-motion tasks, every other section backlog.
namespace dovede::TodoistSectionSemantics {

// No title counts as the empty title.
ImportTaskDisposition suggestedDisposition(std::optional<std::string_view> sectionTitle);
// The section's key is one of the known backlog, in-motion or done names.
bool isWorkflowSection(std::optional<std::string_view> sectionTitle);

}  // namespace dovede::TodoistSectionSemantics
