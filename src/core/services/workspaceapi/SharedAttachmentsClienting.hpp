#pragma once

#include <cstdint>
#include <filesystem>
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
    // The two storage transfers streamed, for files of any size the server accepts: the
    // upload sends `byteCount` bytes of the file, read in pieces as they go (the file is
    // opened afresh on every call, so a second try sends it whole again; a file of another
    // size is not sent); the download writes the answer into `destination`, which must not
    // exist yet, as it arrives, and stops past the download limit. What a failed download
    // wrote there is the caller's to remove.
    virtual Result<void> uploadAttachmentFile(std::filesystem::path file, std::int64_t byteCount,
                                              AttachmentUploadCreateResponse to) = 0;
    virtual Result<void> downloadAttachmentDataToFile(std::string from, std::filesystem::path destination) = 0;
    virtual Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID projectID,
                                                              AttachmentID attachmentID, std::string accessToken) = 0;
};

}  // namespace dovede
