#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede::devserver {

// Why the server did not record a request: the status and the "detail" of the error body.
struct AppendRefusal {
    int status = 422;
    std::optional<std::string> code;
    std::string message;
    std::optional<std::int64_t> latestSequence;
    // Sent as Retry-After when set (the server's overload answer).
    std::optional<int> retryAfterSeconds;

    friend bool operator==(const AppendRefusal&, const AppendRefusal&) = default;
};

}  // namespace dovede::devserver
