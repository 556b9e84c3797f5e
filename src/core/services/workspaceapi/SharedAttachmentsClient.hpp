#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "core/services/http/HTTPRequest.hpp"
#include "core/services/http/HTTPResponse.hpp"
#include "core/services/workspaceapi/SharedAttachmentsClienting.hpp"

namespace dovede {

class SharedWorkspaceRequests;

// The workspace server's attachments over HTTP, through the requests it shares with the
// other areas, and the two transfers to and from the storage addresses the server hands
// out, which carry none of our headers.
class SharedAttachmentsClient : public virtual SharedAttachmentsClienting {
public:
    // The largest attachment download accepted; larger answers are abandoned mid-transfer.
    static constexpr std::int64_t defaultMaximumDownloadBytes = 52'428'800;

    explicit SharedAttachmentsClient(std::shared_ptr<SharedWorkspaceRequests> requests,
                                     std::int64_t maximumDownloadBytes = defaultMaximumDownloadBytes);

    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                  AttachmentUploadCreateRequest request,
                                                                  std::string accessToken) override;
    Result<void> uploadAttachmentData(std::string data, AttachmentUploadCreateResponse to) override;
    Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID projectID, UUID uploadID,
                                                                std::string accessToken) override;
    Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID projectID, AttachmentID attachmentID,
                                                          std::string accessToken) override;
    Result<std::string> downloadAttachmentData(std::string from) override;
    Result<void> uploadAttachmentFile(std::filesystem::path file, std::int64_t byteCount,
                                      AttachmentUploadCreateResponse to) override;
    Result<void> downloadAttachmentDataToFile(std::string from, std::filesystem::path destination) override;
    Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID projectID, AttachmentID attachmentID,
                                                      std::string accessToken) override;

private:
    // A transfer to or from storage ("upload" or "download"): the 2xx answer, or the
    // storage family's error.
    Result<HTTPResponse> storageTransfer(HTTPRequest request, std::string operation);

    std::shared_ptr<SharedWorkspaceRequests> requests_;
    std::int64_t maximumDownloadBytes_;
};

}  // namespace dovede
