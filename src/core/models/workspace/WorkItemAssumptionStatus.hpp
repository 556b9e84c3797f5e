#pragma once

#include <cstdint>

namespace dovede {

// What the assumptions linked to one task add up to.
enum class WorkItemAssumptionStatus : std::uint8_t {
    // No assumption links the task.
    none,
    // None blocks it, and at least one is still operating or has expired.
    awaiting,
    // Every linked assumption was resolved as kept or changed.
    clear,
    // At least one linked assumption holds the task back.
    blocked,
};

}  // namespace dovede
