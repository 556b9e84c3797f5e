#pragma once

#include <cstdint>

namespace dovede {

// Why the last refresh failed: the server refused the account's credentials, or any other
// failure.
enum class SyncRefreshErrorKind : std::uint8_t { authorizationRejected, network };

}  // namespace dovede
