/*
 * Models each refusal as its own small type inside one variant, so a refusal carries just the data
 * its sentence needs. The store builds values through the static factories, and errorDescription
 * later picks the sentence from the alternative held.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/models/attachments/AttachmentBlobID.hpp"

namespace dovede {

// The refusals of the attachment blob store, each with one sentence for the user.
struct AttachmentBlobStoreError {
    // byteSize is the measured size or, when a file grows during an import, the bytes read by the
    // time the limit was passed.
    struct FileTooLarge {
        std::int64_t byteSize = 0;
        std::int64_t maxBytes = 0;
        friend bool operator==(const FileTooLarge&, const FileTooLarge&) = default;
    };
    struct DownloadedBlobSizeMismatch {
        std::int64_t expected = 0;
        std::int64_t actual = 0;
        friend bool operator==(const DownloadedBlobSizeMismatch&, const DownloadedBlobSizeMismatch&) = default;
    };
    struct MissingBlob {
        AttachmentBlobID blobID;
        friend bool operator==(const MissingBlob&, const MissingBlob&) = default;
    };
    // Returned when the sanitizer yields no name for the requested filename.
    struct EmptyFilename {
        friend bool operator==(const EmptyFilename&, const EmptyFilename&) = default;
    };
    struct EmptyDownloadedBlob {
        friend bool operator==(const EmptyDownloadedBlob&, const EmptyDownloadedBlob&) = default;
    };

    using Value = std::variant<FileTooLarge, DownloadedBlobSizeMismatch, MissingBlob, EmptyFilename, EmptyDownloadedBlob>;
    // Default construction would select the first alternative, FileTooLarge with zero sizes, so
    // name the refusal explicitly.
    Value value;

    static AttachmentBlobStoreError fileTooLarge(std::int64_t byteSize, std::int64_t maxBytes) {
        return {FileTooLarge{byteSize, maxBytes}};
    }
    // Both arguments share a type, so swapping them compiles silently: expected comes first, as in
    // (100, 40) for 40 bytes received out of 100.
    static AttachmentBlobStoreError downloadedBlobSizeMismatch(std::int64_t expected, std::int64_t actual) {
        return {DownloadedBlobSizeMismatch{expected, actual}};
    }
    static AttachmentBlobStoreError missingBlob(AttachmentBlobID blobID) { return {MissingBlob{std::move(blobID)}}; }
    static AttachmentBlobStoreError emptyFilename() { return {EmptyFilename{}}; }
    static AttachmentBlobStoreError emptyDownloadedBlob() { return {EmptyDownloadedBlob{}}; }

    // The sentence shown to the user; sizes are written in the file style.
    std::string errorDescription() const;

    friend bool operator==(const AttachmentBlobStoreError&, const AttachmentBlobStoreError&) = default;
};

}  // namespace dovede
