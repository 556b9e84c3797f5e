#pragma once

#include <cstdint>
#include <string_view>

namespace dovede {

// Why a refresh was skipped: no server client yet, sign-in not finished, the project is
// local only, or its screen closed.
enum class SyncRefreshSkipReason : std::uint8_t { noClient, noToken, notShared, cancelled };

// The words the sync screens use for a skip.
constexpr std::string_view displayLabel(SyncRefreshSkipReason reason) {
    switch (reason) {
        case SyncRefreshSkipReason::noClient: return "No shared connection yet";
        case SyncRefreshSkipReason::noToken: return "Waiting for sign-in to finish";
        case SyncRefreshSkipReason::notShared: return "This project is on this device only";
        case SyncRefreshSkipReason::cancelled: return "Refresh stopped when the screen closed";
    }
    return {};
}

}  // namespace dovede
