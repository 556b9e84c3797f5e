#pragma once

#include <cstdint>

// How long a task's title and summary may be, each an inclusive maximum: the import's own
// limits, which every road that writes a task keeps (the import, the editors, the server).
namespace dovede::TaskTextLimits {

// Unicode scalars (code points) of a title.
inline constexpr std::int64_t maximumTitleScalars = 1'000;
// UTF-8 bytes of a summary.
inline constexpr std::int64_t maximumSummaryBytes = 65'536;

}  // namespace dovede::TaskTextLimits
