#pragma once

#include <cstdint>

namespace dovede {

// Which blocker field of the task editor the user just changed.
enum class BlockerEditSite : std::uint8_t { kind, what, who };

}  // namespace dovede
