#pragma once

#include <array>
#include <cstdint>

namespace dovede {

// Where in a shared write a failure happened: while it was prepared (the catch-up before a
// resubmission), in the server call that appends the command, or after the server took
// it, while its events were applied.
enum class SharedWriteStage : std::uint8_t { beforeSend, send, afterAppend };

inline constexpr std::array<SharedWriteStage, 3> allSharedWriteStages = {
    SharedWriteStage::beforeSend, SharedWriteStage::send, SharedWriteStage::afterAppend};

}  // namespace dovede
