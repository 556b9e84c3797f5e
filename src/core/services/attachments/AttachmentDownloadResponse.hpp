#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The reply of a download request: where to get the bytes and what they should be.
struct AttachmentDownloadResponse {
    std::string downloadURL;
    Instant downloadURLExpiresAt;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;

    static constexpr auto members = std::tuple{
        &AttachmentDownloadResponse::downloadURL, &AttachmentDownloadResponse::downloadURLExpiresAt,
        &AttachmentDownloadResponse::filename, &AttachmentDownloadResponse::contentType,
        &AttachmentDownloadResponse::byteSize
    };

    friend bool operator==(const AttachmentDownloadResponse&, const AttachmentDownloadResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentDownloadResponse);
