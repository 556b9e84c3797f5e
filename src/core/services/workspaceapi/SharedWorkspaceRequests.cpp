/*
 * Ties the pure request builder and the HTTP transport to one server address: `build` reads the
 * address at the call, and `transfer` runs a finished request in the background.
 */
#include "core/services/workspaceapi/SharedWorkspaceRequests.hpp"

#include "core/services/http/HTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

// The executor and the main queue are kept as references, so both must outlive this object.
SharedWorkspaceRequests::SharedWorkspaceRequests(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                                                 BackgroundExecutor& executor, MainQueue& mainQueue)
    : baseURL_(std::move(baseURL)), transport_(std::move(transport)), executor_(executor), mainQueue_(mainQueue) {}

std::expected<HTTPRequest, SharedWorkspaceAPIError> SharedWorkspaceRequests::build(
    const std::string& path, const std::string& method, std::optional<std::string> jsonBody,
    const std::string& accessToken, const Headers& additionalHeaders) const {
    return SharedWorkspaceRequestBuilding::buildRequest(baseURL_, path, method, std::move(jsonBody), accessToken,
                                                        additionalHeaders);
}

Task<std::expected<HTTPResponse, HTTPTransportError>> SharedWorkspaceRequests::transfer(HTTPRequest request) {
    // A named local, so that it stays in the coroutine frame until the awaited run has ended.
    HTTPTransfer work{transport_, std::move(request)};
    co_return co_await runInBackground(executor_, mainQueue_, work);
}

}  // namespace dovede
