#pragma once

#include <cstdint>

namespace dovede {

// How one call to the desktop's key store ended. The numbers are QtKeychain's own error
// codes, so a status reads the same in a sentence as in QtKeychain's documentation.
enum class KeychainStatus : std::uint8_t {
    ok = 0,
    entryNotFound = 1,
    couldNotDeleteEntry = 2,
    accessDeniedByUser = 3,
    accessDenied = 4,
    noBackendAvailable = 5,
    notImplemented = 6,
    // Anything else, a prompt the person cancelled among it (the Secret Service answers a
    // dismissed "new keyring" or unlock prompt this way).
    otherError = 7,
};

}  // namespace dovede
