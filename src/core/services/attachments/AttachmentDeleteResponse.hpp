#pragma once


#include "core/models/attachments/AttachmentID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The reply of deleting an attachment record.
struct AttachmentDeleteResponse {
    AttachmentID attachmentID;
    Instant deletedAt;

    friend bool operator==(const AttachmentDeleteResponse&, const AttachmentDeleteResponse&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(attachmentID, deletedAt).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentDeleteResponse);
