#pragma once

#include <cstdint>

namespace dovede {

// Why the last refresh failed: the server refused the account's credentials, the server
// says the shared project no longer exists (nothing to retry, the server is up), or any
// other failure.
enum class SyncRefreshErrorKind : std::uint8_t { authorizationRejected, network, workspaceDeleted };

}  // namespace dovede
