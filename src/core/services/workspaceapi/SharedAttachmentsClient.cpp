/*
 * Moves attachments in two kinds of call. Calls to the workspace server go through `send` with an
 * access token and come back as decoded records; calls to storage go through `storageTransfer`
 * with an address from such a record and no token. An upload runs create, then one of the two
 * upload methods with the create response, then complete with the upload's ID. A download asks the
 * server first, then fetches the bytes from storage into memory or into a file. The methods share
 * only the request object and the download limit, which the constructor sets.
 */
#include "core/services/workspaceapi/SharedAttachmentsClient.hpp"

#include "core/services/attachments/AttachmentDeleteResponseJson.hpp"
#include "core/services/attachments/AttachmentDownloadResponseJson.hpp"
#include "core/services/attachments/AttachmentMetadataResponseJson.hpp"
#include "core/services/attachments/AttachmentUploadCreateRequestJson.hpp"
#include "core/services/attachments/AttachmentUploadCreateResponseJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::failed;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::identifierSegment;
using SharedWorkspaceRequestBuilding::pathID;
using SharedWorkspaceRequestBuilding::projectPath;

// Common prefix of the server calls here: completing an upload, for instance, appends `/uploads/`,
// the upload ID and `/complete`.
std::string attachmentsPath(const UUID& workspaceID, const UUID& projectID) {
    return projectPath(workspaceID, projectID) + "/attachments";
}

}  // namespace

SharedAttachmentsClient::SharedAttachmentsClient(std::shared_ptr<SharedWorkspaceRequests> requests,
                                                 std::int64_t maximumDownloadBytes)
    : requests_(std::move(requests)), maximumDownloadBytes_(maximumDownloadBytes) {}

// Both parameters are taken by value so that they live in the coroutine's frame: `operation` is
// still read after the transfer has suspended.
SharedAttachmentsClient::Result<HTTPResponse> SharedAttachmentsClient::storageTransfer(HTTPRequest request,
                                                                                      std::string operation) {
    auto response = co_await requests_->transfer(std::move(request));
    // Two failures are kept apart: a transfer that gave no response is classified from its own
    // error, while a response outside the success range is decoded from its status and body, with
    // `operation` passed along.
    if (!response) co_return std::unexpected(SharedWorkspaceReplyClassification::transferFailure(response.error()));
    if (!SharedWorkspaceJSONExchange::isSuccess(response->statusCode)) {
        co_return std::unexpected(
            SharedWorkspaceReplyClassification::decodeStorageError(response->statusCode, response->body, operation));
    }
    co_return std::move(*response);
}

SharedAttachmentsClient::Result<AttachmentUploadCreateResponse> SharedAttachmentsClient::createAttachmentUpload(
    UUID workspaceID, UUID projectID, AttachmentUploadCreateRequest request, std::string accessToken) {
    return requests_->send<AttachmentUploadCreateResponse>(attachmentsPath(workspaceID, projectID) + "/uploads",
                                                           "POST", encodeBody(request), std::move(accessToken));
}

SharedAttachmentsClient::Result<void> SharedAttachmentsClient::uploadAttachmentData(
    std::string data, AttachmentUploadCreateResponse to) {
    auto request =
        SharedWorkspaceRequestBuilding::buildPresignedUploadRequest(to.uploadURL, to.requiredHeaders, std::move(data));
    // A request that cannot be built ends the call here, before anything is sent to storage.
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto response = co_await storageTransfer(std::move(*request), "upload");
    if (!response) co_return std::unexpected(std::move(response.error()));
    // The storage answer's body is dropped; success says only that storage accepted the bytes. The
    // server is told separately, through `completeAttachmentUpload`.
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

SharedAttachmentsClient::Result<AttachmentMetadataResponse> SharedAttachmentsClient::completeAttachmentUpload(
    UUID workspaceID, UUID projectID, UUID uploadID, std::string accessToken) {
    return requests_->send<AttachmentMetadataResponse>(
        attachmentsPath(workspaceID, projectID) + "/uploads/" + pathID(uploadID) + "/complete", "POST", noBody(),
        std::move(accessToken));
}

SharedAttachmentsClient::Result<AttachmentDownloadResponse> SharedAttachmentsClient::downloadAttachment(
    UUID workspaceID, UUID projectID, AttachmentID attachmentID, std::string accessToken) {
    // Unlike the UUIDs in these paths, an attachment ID is raw text, so it must first be turned
    // into a path segment. When that fails, the caller gets an already failed result and no
    // request is made.
    const auto segment = identifierSegment(attachmentID.rawValue);
    if (!segment) {
        return failed<AttachmentDownloadResponse>(SharedWorkspaceAPIError::invalidBaseURL());
    }
    return requests_->send<AttachmentDownloadResponse>(
        attachmentsPath(workspaceID, projectID) + "/" + *segment + "/download", "GET", noBody(),
        std::move(accessToken));
}

SharedAttachmentsClient::Result<std::string> SharedAttachmentsClient::downloadAttachmentData(std::string from) {
    // Read before the transfer: nothing of the client is touched once it is under way.
    const std::int64_t maximumBytes = maximumDownloadBytes_;
    // The limit is also given to the request, so the transfer itself knows it; the check below is
    // made on the bytes that came back.
    auto request = SharedWorkspaceRequestBuilding::buildStorageDownloadRequest(from, maximumBytes);
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto response = co_await storageTransfer(std::move(*request), "download");
    if (!response) co_return std::unexpected(std::move(response.error()));
    // A body of exactly the limit passes: with the default, 52,428,800 bytes are returned and
    // 52,428,801 give the error. The cast keeps the comparison signed, since `size()` is unsigned
    // and the limit is not.
    if (static_cast<std::int64_t>(response->body.size()) > maximumBytes) {
        co_return std::unexpected(
            SharedWorkspaceAPIError::transport("The attachment is larger than the attachment size limit."));
    }
    co_return std::move(response->body);
}

SharedAttachmentsClient::Result<void> SharedAttachmentsClient::uploadAttachmentFile(
    std::filesystem::path file, std::int64_t byteCount, AttachmentUploadCreateResponse to) {
    // Same steps as `uploadAttachmentData`, but the body names a file and its byte count instead
    // of holding the bytes, so the file's content is not loaded here.
    auto request = SharedWorkspaceRequestBuilding::buildPresignedUploadRequest(
        to.uploadURL, to.requiredHeaders, HTTPFileBody{std::move(file), byteCount});
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto response = co_await storageTransfer(std::move(*request), "upload");
    if (!response) co_return std::unexpected(std::move(response.error()));
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

SharedAttachmentsClient::Result<void> SharedAttachmentsClient::downloadAttachmentDataToFile(
    std::string from, std::filesystem::path destination) {
    auto request = SharedWorkspaceRequestBuilding::buildStorageDownloadRequest(from, maximumDownloadBytes_);
    if (!request) co_return std::unexpected(std::move(request.error()));
    // Must be set before the request is moved into the transfer; it directs the answer's body to
    // the file, which is why no body is returned or measured afterwards.
    request->responseBodyFile = std::move(destination);
    // The transport stops past the limit: nothing larger reaches the disk whole.
    auto response = co_await storageTransfer(std::move(*request), "download");
    if (!response) co_return std::unexpected(std::move(response.error()));
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

SharedAttachmentsClient::Result<AttachmentDeleteResponse> SharedAttachmentsClient::deleteAttachment(
    UUID workspaceID, UUID projectID, AttachmentID attachmentID, std::string accessToken) {
    // Follows the same rule as `downloadAttachment`: an ID that gives no path segment fails before
    // any request, so no DELETE goes out with a malformed path.
    const auto segment = identifierSegment(attachmentID.rawValue);
    if (!segment) {
        return failed<AttachmentDeleteResponse>(SharedWorkspaceAPIError::invalidBaseURL());
    }
    return requests_->send<AttachmentDeleteResponse>(attachmentsPath(workspaceID, projectID) + "/" + *segment,
                                                     "DELETE", noBody(), std::move(accessToken));
}

}  // namespace dovede
