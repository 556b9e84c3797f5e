#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A file picked while a task is being created; it is imported once the task exists.
struct DraftTaskAttachment {
    UUID id;
    // The file's path.
    std::string url;

    static DraftTaskAttachment make(std::string url) { return DraftTaskAttachment{UUID::random(), std::move(url)}; }

    // The path's last component; "attachment" when the path names none (a folder path
    // ending in a separator).
    std::string filename() const;

    friend bool operator==(const DraftTaskAttachment&, const DraftTaskAttachment&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, url).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DraftTaskAttachment);
