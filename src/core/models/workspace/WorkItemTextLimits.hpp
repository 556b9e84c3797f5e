#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How long a task's title and summary may be, on every road that writes one (the editor,
// the server's commands, uploads, the import, agents): the import's own limits, each an
// inclusive maximum. A stored history holding longer text still loads; only new text is
// held to them.
namespace dovede::WorkItemTextLimits {

// A title's Unicode scalars (code points).
inline constexpr std::int64_t maximumTitleScalars = 1'000;
// A summary's bytes of UTF-8.
inline constexpr std::int64_t maximumSummaryBytes = 65'536;

// The Unicode scalars of UTF-8 text, counted as the import counts them: its bytes that do
// not continue a sequence.
inline std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

inline bool titleFits(std::string_view title) {
    return static_cast<std::int64_t>(scalarCount(title)) <= maximumTitleScalars;
}

inline bool summaryFits(std::string_view summary) {
    return static_cast<std::int64_t>(summary.size()) <= maximumSummaryBytes;
}

}  // namespace dovede::WorkItemTextLimits
