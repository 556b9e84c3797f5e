#pragma once

#include <cstdint>

namespace dovede {

// A choice offered for a destination that stopped and needs the user.
enum class ImportUserAction : std::uint8_t {
    // Submit the destination again.
    retry,
    // Give this destination up and go on with the others.
    skip,
    // Stop the import.
    stop,
    // Sign in again, then continue with this destination.
    signIn,
    // Stop the run to change the mapping and import again.
    updateMapping,
    // See the import that already exists for this content.
    showExistingResult,
    // Choose the source file again so the pending request can be rebuilt.
    reselectSource,
};

}  // namespace dovede
