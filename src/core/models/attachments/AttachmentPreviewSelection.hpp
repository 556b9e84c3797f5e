#pragma once

#include <string>

#include "core/models/attachments/TaskAttachment.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One attachment to preview and the file on this machine that holds its bytes.
struct AttachmentPreviewSelection {
    TaskAttachment attachment;
    // The file's path.
    std::string url;

    friend bool operator==(const AttachmentPreviewSelection&, const AttachmentPreviewSelection&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(attachment, url).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentPreviewSelection);
