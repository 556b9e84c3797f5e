/*
 * Creates workspace imports and looks them up over HTTP, sorting each failure by whether the
 * request could have reached the server. Both public methods build a request first, then pass it
 * to one shared coroutine that sends it and reads the answer. A failure while building means
 * nothing went out; a failure after that point leaves the outcome open or is classified from the
 * server's reply.
 */
#include "core/services/workspaceapi/WorkspaceImportsClient.hpp"

#include "core/services/importing/WorkspaceImportResultV1Json.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {

WorkspaceImportsClient::WorkspaceImportsClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

WorkspaceImportsClient::ImportResult WorkspaceImportsClient::sendImportRequest(HTTPRequest request,
                                                                              WorkspaceImportOperation operation) {
    // From here on the request may have left the client, so a missing response cannot be reported
    // as not sent.
    auto response = co_await requests_->transfer(std::move(request));
    if (!response) {
        co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::mayHaveBeenSent));
    }
    if (!SharedWorkspaceJSONExchange::isSuccess(response->statusCode)) {
        // An absent header is passed on as an empty optional, and the operation goes along too, so
        // a create and a lookup can be classified differently for the same status.
        const auto retryAfter = response->header("Retry-After");
        co_return std::unexpected(SharedWorkspaceReplyClassification::decodeWorkspaceImportError(
            response->statusCode, response->body,
            retryAfter ? std::optional<std::string_view>(*retryAfter) : std::nullopt, operation));
    }
    // Only a success status gets here. A 200 with an unreadable body still becomes an error that
    // says the request may have been sent, because the server has already answered it.
    auto result = json::decodeText<WorkspaceImportResultV1>(response->body, json::DateDecoding::lenient);
    if (!result) {
        co_return std::unexpected(
            WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::unexpectedResponseMayHaveBeenSent));
    }
    co_return std::move(*result);
}

WorkspaceImportsClient::ImportResult WorkspaceImportsClient::createWorkspaceImport(
    EncodedWorkspaceImportRequest request, std::string accessToken) {
    // The body arrives already encoded and is moved into the request unchanged.
    auto built = requests_->build("/api/v1/workspaces/imports", "POST", std::move(request.encodedBody), accessToken);
    // Building failed before any transfer, so this is the one stage that can promise nothing was
    // sent.
    if (!built) co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent));
    co_return co_await sendImportRequest(std::move(*built), WorkspaceImportOperation::create);
}

WorkspaceImportsClient::ImportResult WorkspaceImportsClient::getWorkspaceImport(UUID clientImportID,
                                                                               std::string accessToken) {
    // The lookup uses the id the client chose, so it works even when the reply to the create was
    // lost.
    const std::string path = "/api/v1/workspaces/imports/" + SharedWorkspaceRequestBuilding::pathID(clientImportID);
    auto built = requests_->build(path, "GET", SharedWorkspaceJSONExchange::noBody(), accessToken);
    if (!built) co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent));
    co_return co_await sendImportRequest(std::move(*built), WorkspaceImportOperation::get);
}

}  // namespace dovede
