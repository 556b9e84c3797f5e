#pragma once

#include <cstdint>

namespace dovede {

// What the lifecycle sheet of a shared project does: hand it to another member, move it to
// another owner, delete it or leave it.
enum class ProjectLifecycleAction : std::uint8_t { transfer, move, remove, leave };

}  // namespace dovede
