/*
 * Names the task and describes the file for which an upload is wanted, as a comparable, hashable
 * value that is encoded to JSON.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of asking the workspace server for an attachment upload.
struct AttachmentUploadCreateRequest {
    WorkItemID workItemID;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
    // This and the blob identifier may be left unset; the reply to the creation has both in any
    // case.
    std::optional<AttachmentID> attachmentID;
    std::optional<AttachmentBlobID> blobID;

    // The JSON key table follows this order, with the two optional identifiers last, so change
    // both together.
    static constexpr auto members = std::tuple{
        &AttachmentUploadCreateRequest::workItemID, &AttachmentUploadCreateRequest::filename,
        &AttachmentUploadCreateRequest::contentType, &AttachmentUploadCreateRequest::byteSize,
        &AttachmentUploadCreateRequest::attachmentID, &AttachmentUploadCreateRequest::blobID
    };

    friend bool operator==(const AttachmentUploadCreateRequest&, const AttachmentUploadCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentUploadCreateRequest);
