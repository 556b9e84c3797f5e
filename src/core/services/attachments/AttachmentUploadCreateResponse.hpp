#pragma once

#include <map>
#include <string>
#include <tuple>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The reply of an upload creation: where to put the bytes and with which headers.
struct AttachmentUploadCreateResponse {
    UUID uploadID;
    AttachmentID attachmentID;
    AttachmentBlobID blobID;
    std::string objectKey;
    // The presigned storage address: the address is the authorisation.
    std::string uploadURL;
    Instant uploadURLExpiresAt;
    // The header fields the put must carry; may be empty.
    std::map<std::string, std::string> requiredHeaders;

    static constexpr auto members = std::tuple{
        &AttachmentUploadCreateResponse::uploadID, &AttachmentUploadCreateResponse::attachmentID,
        &AttachmentUploadCreateResponse::blobID, &AttachmentUploadCreateResponse::objectKey,
        &AttachmentUploadCreateResponse::uploadURL, &AttachmentUploadCreateResponse::uploadURLExpiresAt,
        &AttachmentUploadCreateResponse::requiredHeaders
    };

    friend bool operator==(const AttachmentUploadCreateResponse&, const AttachmentUploadCreateResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentUploadCreateResponse);
