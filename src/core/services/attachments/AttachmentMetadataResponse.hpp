#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The server's record of an attachment, the reply of a completed upload.
struct AttachmentMetadataResponse {
    UUID id;
    UUID workspaceID;
    UUID projectID;
    WorkItemID workItemID;
    AttachmentID attachmentID;
    AttachmentBlobID blobID;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
    std::optional<UUID> createdByUserID;
    Instant createdAt;
    std::optional<Instant> deletedAt;

    friend bool operator==(const AttachmentMetadataResponse&, const AttachmentMetadataResponse&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, workspaceID, projectID, workItemID, attachmentID, blobID, filename, contentType, byteSize, createdByUserID, createdAt, deletedAt).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentMetadataResponse);
