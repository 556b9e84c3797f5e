#pragma once

#include <chrono>
#include <functional>

#include "core/services/http/HTTPTransport.hpp"

namespace dovede {

// The HTTP transport of the application, on libcurl. Each worker thread keeps one
// connection cache, so consecutive requests to the same server reuse their connection.
// Redirects are followed here (at most five), never by curl: a hop to another origin
// loses the "Authorization" header, and one that would re-send a body there is not
// followed (its 3xx answer is returned as it is). A request timed by its inactivity is
// given up only once no byte has moved for its timeout, read on `clock`.
class CurlHTTPTransport final : public HTTPTransport {
public:
    // The time a transfer's inactivity is measured on; the steady clock unless a test steps
    // its own. Read on the transfer's thread.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CurlHTTPTransport();
    explicit CurlHTTPTransport(Clock clock);

    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) override;

private:
    Clock clock_;
};

}  // namespace dovede
