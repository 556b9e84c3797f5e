#pragma once

#include <string>

namespace dovede {

// Why a store could not be attached to a workspace server: the address given is not one
// the server client can use.
struct SyncSessionAttachError {
    // The rejected address, as given.
    std::string invalidAPIBaseURL;

    std::string errorDescription() const {
        return "The workspace API URL is not usable: \"" + invalidAPIBaseURL + "\".";
    }

    friend bool operator==(const SyncSessionAttachError&, const SyncSessionAttachError&) = default;
};

}  // namespace dovede
