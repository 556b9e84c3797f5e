#pragma once

#include <string>

#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The last refresh failure, with its sentence for the user.
struct SyncRefreshErrorRecord {
    std::string message;
    Instant at;
    SyncRefreshErrorKind kind = SyncRefreshErrorKind::network;

    friend bool operator==(const SyncRefreshErrorRecord&, const SyncRefreshErrorRecord&) = default;
};

}  // namespace dovede
