#pragma once

#include <cstdint>

namespace dovede {

// Why the saved receipt could not be used at start: written under another contract
// version, or unreadable.
enum class PendingWorkspaceImportLoadFailure : std::uint8_t {
    unsupportedVersion,
    corrupt,
};

}  // namespace dovede
