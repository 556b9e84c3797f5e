#pragma once

#include <cstdint>

namespace dovede {

// The stage the Import pane shows for a session state.
enum class ImportSettingsStage : std::uint8_t {
    sourceSelection,
    analysing,
    preparationFailed,
    mapping,
    preview,
    progress,
    recovery,
    finished,
};

}  // namespace dovede
