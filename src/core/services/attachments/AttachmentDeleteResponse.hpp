/*
 * Holds which attachment was deleted and when, as a plain value that can be compared, hashed and
 * used as a key in standard hashed containers.
 */
#pragma once


#include <tuple>
#include "core/models/attachments/AttachmentID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The reply of deleting an attachment record.
struct AttachmentDeleteResponse {
    AttachmentID attachmentID;
    Instant deletedAt;

    // The JSON key table lists its names in this same order, so change both together.
    static constexpr auto members = std::tuple{
        &AttachmentDeleteResponse::attachmentID, &AttachmentDeleteResponse::deletedAt
    };

    friend bool operator==(const AttachmentDeleteResponse&, const AttachmentDeleteResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentDeleteResponse);
