#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/sync/OvertakingChange.hpp"

namespace dovede::devserver {

// Why the server did not record a request: the status and the "detail" of the error body.
struct AppendRefusal {
    int status = 422;
    std::optional<std::string> code;
    std::string message;
    std::optional<std::int64_t> latestSequence;
    // Sent as Retry-After when set (the server's overload answer).
    std::optional<int> retryAfterSeconds;
    // What changed since the basis of a decision refused as overtaken: its body's
    // "detail"."change".
    std::optional<OvertakingChange> change;

    friend bool operator==(const AppendRefusal&, const AppendRefusal&) = default;
};

}  // namespace dovede::devserver
