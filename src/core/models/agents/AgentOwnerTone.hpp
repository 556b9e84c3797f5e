#pragma once

#include <cstdint>

namespace dovede {

// The emphasis an agent task's owner state is shown with.
enum class AgentOwnerTone : std::uint8_t { attention, critical, waiting, active, neutral, quiet, positive };

}  // namespace dovede
