#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/services/http/HTTPRequest.hpp"
#include "core/services/http/HTTPResponse.hpp"
#include "core/services/http/HTTPTransportError.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;

// What every area client of the workspace server shares: the server's address, the
// transport and the two threads. One instance serves all the areas of one server, so a
// new address reaches every area at once.
//
// Confined to the main thread: a request is built there from the address as it is at the
// call; its transfer (and, for the JSON family, the decoding of the answer: an event
// listing can hold a project's whole history) runs on the background executor, and the
// result resumes on the main thread. One request per call: no retries, no token refresh,
// no cache.
class SharedWorkspaceRequests {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    SharedWorkspaceRequests(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                            BackgroundExecutor& executor, MainQueue& mainQueue);

    const std::string& baseURL() const { return baseURL_; }
    // Applies to requests built afterwards; one in flight keeps its address.
    void setBaseURL(std::string baseURL) { baseURL_ = std::move(baseURL); }

    // `path` on the current base URL with the common headers and the bearer token (the
    // rules of `SharedWorkspaceRequestBuilding::buildRequest`).
    std::expected<HTTPRequest, SharedWorkspaceAPIError> build(const std::string& path, const std::string& method,
                                                              std::optional<std::string> jsonBody,
                                                              const std::string& accessToken,
                                                              const Headers& additionalHeaders = {}) const;

    // The JSON family: build, send once, map a status outside 2xx, decode a 2xx answer as
    // `T` (nothing is decoded for `void`: any 2xx body is fine). Defined in
    // SharedWorkspaceJSONExchange.hpp, which the area clients' .cpp files include.
    template <typename T>
    SharedWorkspaceAPIResult<T> send(std::string path, std::string method, std::optional<std::string> jsonBody,
                                     std::string accessToken, Headers additionalHeaders = {});

    // One transfer on the background executor, for the families that read the answer
    // themselves (storage, agent operations, imports).
    Task<std::expected<HTTPResponse, HTTPTransportError>> transfer(HTTPRequest request);

private:
    std::string baseURL_;
    std::shared_ptr<HTTPTransport> transport_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
};

}  // namespace dovede
