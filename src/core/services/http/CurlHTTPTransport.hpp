#pragma once

#include "core/services/http/HTTPTransport.hpp"

namespace dovede {

// The HTTP transport of the application, on libcurl. Each worker thread keeps one
// connection cache, so consecutive requests to the same server reuse their connection.
// Redirects are followed here (at most five), never by curl: a hop to another origin
// loses the "Authorization" header, and one that would re-send a body there is not
// followed (its 3xx answer is returned as it is).
class CurlHTTPTransport final : public HTTPTransport {
public:
    CurlHTTPTransport();

    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) override;
};

}  // namespace dovede
