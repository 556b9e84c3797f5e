#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The projects' attachments: each upload, and the attachment its completion stands for.
class AttachmentTables {
public:
    explicit AttachmentTables(WorkspaceConnection& connection) : connection_(connection) {}

    struct Attachment {
        std::string uploadID;
        std::string workspaceID;
        std::string projectID;
        std::string workItemID;
        std::string attachmentID;
        std::string blobID;
        std::string objectKey;
        std::string filename;
        std::string contentType;
        std::int64_t byteSize = 0;
        std::string createdByUserID;
        std::int64_t createdAt = 0;
        bool completed = false;
        std::optional<std::int64_t> deletedAt;
    };
    enum class UploadStart { started, idTaken, failed };
    // Records the upload unless its attachment id is already another account's in the
    // project (`idTaken`): an id belongs to whoever first uploaded under it.
    UploadStart startUpload(const Attachment& upload);
    std::optional<Attachment> upload(const std::string& projectID, const std::string& uploadID);
    // The upload the attachment stands for: its first completed one not taken back, else its
    // first completed one.
    std::optional<Attachment> attachment(const std::string& projectID, const std::string& attachmentID);
    std::optional<Attachment> attachmentByObjectKey(const std::string& objectKey);
    bool completeUpload(const std::string& uploadID);
    bool deleteAttachment(const std::string& projectID, const std::string& attachmentID, std::int64_t now);
    // The completed attachments of the project that are not deleted.
    std::vector<std::string> liveAttachmentIDs(const std::string& projectID);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
