#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dovede {

// A server's answer: any status, its headers (names as received) and its body.
struct HTTPResponse {
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of the named header, the name compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;

    friend bool operator==(const HTTPResponse&, const HTTPResponse&) = default;
};

}  // namespace dovede
