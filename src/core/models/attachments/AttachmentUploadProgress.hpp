#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How far the upload of one attachment of a task has come.
struct AttachmentUploadProgress {
    std::string filename;
    std::string status;
    double fraction = 0;

    friend bool operator==(const AttachmentUploadProgress&, const AttachmentUploadProgress&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(filename, status, fraction).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentUploadProgress);
