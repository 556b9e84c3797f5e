#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/http/HTTPFileBody.hpp"

namespace dovede {

// One HTTP request as a server client builds it; the transport sends it as it is.
struct HTTPRequest {
    std::string method = "GET";
    std::string url;
    // In the order they are sent; names compare without regard to case.
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    // A body read from a file while it is sent, in place of `body` (never both).
    std::optional<HTTPFileBody> bodyFile;
    double timeoutSeconds = 60;
    // How `timeoutSeconds` is counted: for the whole request, or (for a file's bytes, which
    // may take long and still be moving) as the longest time no byte moves either way.
    enum class TimeoutRule : std::uint8_t { wholeRequest, inactivity };
    TimeoutRule timeoutRule = TimeoutRule::wholeRequest;
    // When set, an answer whose body grows past this many bytes is abandoned as a failed
    // transfer, so a download from an address the server handed out cannot fill memory.
    std::optional<std::int64_t> maximumResponseBytes;
    // When set, the body of a successful (2xx) answer is written into this file as it
    // arrives instead of into the response's `body`, within `maximumResponseBytes`. The
    // file must not exist: it is created owner-only, exclusively and never through a link,
    // and what a failed transfer wrote is left for the caller to remove. Other answers
    // keep their body in memory, where their message is read.
    std::optional<std::filesystem::path> responseBodyFile;
    // False: a redirect is answered as it came, so a bearer token is never sent anywhere
    // but the address the client chose.
    bool followsRedirects = true;

    // The first value of the named header.
    std::optional<std::string> header(std::string_view name) const;
    void setHeader(std::string name, std::string value);
    void removeHeader(std::string_view name);

    friend bool operator==(const HTTPRequest&, const HTTPRequest&) = default;
};

}  // namespace dovede
