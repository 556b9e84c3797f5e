#pragma once

#include <string>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What an outside driver hands the sync session for one unit of work: the bearer token
// sent to the workspace server and the user it belongs to. The token is a secret: it is
// never logged, echoed or written anywhere.
struct SyncSessionAuthorization {
    std::string accessToken;
    UUID userID;

    friend bool operator==(const SyncSessionAuthorization&, const SyncSessionAuthorization&) = default;
};

}  // namespace dovede
