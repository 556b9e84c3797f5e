#pragma once

#include <cstdint>

namespace dovede {

// Which title field holds keyboard focus: the inspector column's or the expanded sheet's.
enum class TaskTitleFocusTarget : std::uint8_t { inlineField, expanded };

}  // namespace dovede
