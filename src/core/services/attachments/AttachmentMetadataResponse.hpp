/*
 * Carries the identifiers, file description and timestamps of one stored attachment as a
 * comparable, hashable value. The transfer policy checks such a value against the requested upload
 * and then copies part of it into the task's own record.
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
    // Unset when the reply names no creator. The task's record takes its creator and creation time
    // from the caller, not from here.
    std::optional<UUID> createdByUserID;
    Instant createdAt;
    // Once set, completionMatches refuses the reply, whatever the other fields say.
    std::optional<Instant> deletedAt;

    // The JSON key table has twelve names in this same order; a field added here needs its key at
    // the same position there.
    static constexpr auto members = std::tuple{
        &AttachmentMetadataResponse::id, &AttachmentMetadataResponse::workspaceID,
        &AttachmentMetadataResponse::projectID, &AttachmentMetadataResponse::workItemID,
        &AttachmentMetadataResponse::attachmentID, &AttachmentMetadataResponse::blobID,
        &AttachmentMetadataResponse::filename, &AttachmentMetadataResponse::contentType,
        &AttachmentMetadataResponse::byteSize, &AttachmentMetadataResponse::createdByUserID,
        &AttachmentMetadataResponse::createdAt, &AttachmentMetadataResponse::deletedAt
    };

    friend bool operator==(const AttachmentMetadataResponse&, const AttachmentMetadataResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentMetadataResponse);
