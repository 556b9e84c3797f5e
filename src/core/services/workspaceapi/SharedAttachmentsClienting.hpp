#pragma once

#include <string>

#include "core/models/attachments/AttachmentID.hpp"
#include "core/services/attachments/AttachmentDeleteResponse.hpp"
#include "core/services/attachments/AttachmentDownloadResponse.hpp"
#include "core/services/attachments/AttachmentMetadataResponse.hpp"
#include "core/services/attachments/AttachmentUploadCreateRequest.hpp"
#include "core/services/attachments/AttachmentUploadCreateResponse.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's attachments of a shared project: create an upload, put the bytes
// to storage, complete; ask for a download, get the bytes from storage; delete.
//
// Main thread only; the access token comes last (the two storage transfers take none: the
// storage address is their authorisation); every failure is a `SharedWorkspaceAPIError`.
class SharedAttachmentsClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~SharedAttachmentsClienting() = default;

    virtual Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                          AttachmentUploadCreateRequest request,
                                                                          std::string accessToken) = 0;
    virtual Result<void> uploadAttachmentData(std::string data, AttachmentUploadCreateResponse to) = 0;
    virtual Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                        UUID uploadID, std::string accessToken) = 0;
    virtual Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID projectID,
                                                                  AttachmentID attachmentID,
                                                                  std::string accessToken) = 0;
    virtual Result<std::string> downloadAttachmentData(std::string from) = 0;
    virtual Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID projectID,
                                                              AttachmentID attachmentID, std::string accessToken) = 0;
};

}  // namespace dovede
