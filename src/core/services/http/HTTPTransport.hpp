#pragma once

#include <expected>
#include <memory>

#include "core/services/http/HTTPRequest.hpp"
#include "core/services/http/HTTPResponse.hpp"
#include "core/services/http/HTTPTransportError.hpp"

namespace dovede {

// Sends one request and waits for its answer. Blocking: server clients call it on the
// background executor, never on the main thread. Any status is an answer; only a request
// that got none is an error. Implementations refuse every URL that is not https or http to
// a loopback address, before a byte is sent, and never carry the "Authorization" header
// or a body across a redirect to another origin.
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;

    virtual std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) = 0;
};

// One request as background work: `co_await runInBackground(executor, queue, transfer)`.
struct HTTPTransfer {
    std::shared_ptr<HTTPTransport> transport;
    HTTPRequest request;

    std::expected<HTTPResponse, HTTPTransportError> operator()() const { return transport->send(request); }
};

}  // namespace dovede
