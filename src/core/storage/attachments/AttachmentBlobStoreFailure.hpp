#pragma once

#include <string>
#include <variant>

#include "core/storage/attachments/AttachmentBlobStoreError.hpp"
#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// Why a blob store operation failed: one of the store's own refusals, or the operating
// system's error of the file operation that failed, unchanged.
struct AttachmentBlobStoreFailure {
    using Value = std::variant<AttachmentBlobStoreError, PlatformFileError>;
    Value value;

    AttachmentBlobStoreFailure(AttachmentBlobStoreError error) : value(std::move(error)) {}
    AttachmentBlobStoreFailure(PlatformFileError error) : value(std::move(error)) {}

    // The store's refusal, or null for a file-system failure.
    const AttachmentBlobStoreError* storeError() const { return std::get_if<AttachmentBlobStoreError>(&value); }

    // The sentence shown to the user.
    std::string errorDescription() const {
        if (const auto* error = storeError()) return error->errorDescription();
        return std::get<PlatformFileError>(value).description;
    }

    friend bool operator==(const AttachmentBlobStoreFailure&, const AttachmentBlobStoreFailure&) = default;
};

}  // namespace dovede
