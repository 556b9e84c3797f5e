#pragma once

#include <cstdint>

namespace dovede {

// Why a refresh was skipped: no server client yet, sign-in not finished, the project is
// local only, or its screen closed.
enum class SyncRefreshSkipReason : std::uint8_t { noClient, noToken, notShared, cancelled };

}  // namespace dovede
