#pragma once

#include <cstdint>

#include "core/models/workspace/WorkItemTextLimits.hpp"

// The import's numeric limits, each an inclusive maximum: a value equal to the limit is
// accepted, one more is refused.
namespace dovede::ImportLimits {

// Advisory only: the server keeps its own limit; the import preview compares with it.
inline constexpr std::int64_t maximumOwnedWorkspaces = 25;
inline constexpr std::int64_t maximumFileBytes = 26'214'400;
inline constexpr std::int64_t maximumSelectedFileBytes = 26'214'400;
inline constexpr std::int64_t maximumInputRows = 10'000;
// The header record of a CSV: its fields become the columns every later stage lists, maps
// and keeps per task, so they are bounded apart from the file.
inline constexpr std::int64_t maximumHeaderColumns = 10'000;
inline constexpr std::int64_t maximumHeaderBytes = 1'048'576;
inline constexpr std::int64_t maximumDestinationProjects = 25;
inline constexpr std::int64_t maximumTasksPerProject = 2'000;
// A task's title and summary: the one bound every road that writes them keeps.
inline constexpr std::int64_t maximumTitleScalars = WorkItemTextLimits::maximumTitleScalars;
inline constexpr std::int64_t maximumSummaryBytes = WorkItemTextLimits::maximumSummaryBytes;
inline constexpr std::int64_t maximumRequestBytes = 26'214'400;
inline constexpr std::int64_t maximumProjectNameScalars = 255;

}  // namespace dovede::ImportLimits
