#pragma once

#include <cstdint>

namespace dovede {

// Which card of the Import pane the next chosen files are for: the Todoist exports, or one
// CSV read with a preset.
enum class ImportSourceChoice : std::uint8_t { todoist, generic };

}  // namespace dovede
