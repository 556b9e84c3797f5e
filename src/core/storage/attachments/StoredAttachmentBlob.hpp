#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What a write into the blob store produced.
struct StoredAttachmentBlob {
    // Exactly as the caller passed it, not the folder name it was stored under.
    AttachmentBlobID blobID;
    // The sanitised file name used on disk.
    std::string filename;
    std::filesystem::path url;
    std::int64_t byteSize = 0;

    friend bool operator==(const StoredAttachmentBlob&, const StoredAttachmentBlob&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(blobID, filename, url.native(), byteSize).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::StoredAttachmentBlob);
