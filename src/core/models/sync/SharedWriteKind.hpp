#pragma once

#include <cstdint>

namespace dovede {

// How a write of a shared project is queued. A `gesture` first sends (or waits for) the
// pending shared text edit and is dropped when that edit did not land; a `followUp` goes
// into the queue as it comes.
enum class SharedWriteKind : std::uint8_t { gesture, followUp };

}  // namespace dovede
