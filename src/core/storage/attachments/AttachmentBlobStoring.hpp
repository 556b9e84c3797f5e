#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/storage/attachments/AttachmentBlobStoreFailure.hpp"
#include "core/storage/attachments/StoredAttachmentBlob.hpp"

namespace dovede {

// Where the bytes of attachment files are kept on this machine: one folder per blob
// identifier, holding the file under its name. Every operation is synchronous and runs on
// the caller's thread; failures come back as values.
class AttachmentBlobStoring {
public:
    virtual ~AttachmentBlobStoring() = default;

    // Copies a file the user picked into the blob's folder under `filename`.
    virtual std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> stageImport(
        const std::filesystem::path& source, const AttachmentBlobID& blobID, std::string_view filename) const = 0;

    // Writes bytes downloaded from the server into the blob's folder under `filename`,
    // after checking them against the size the server announced.
    virtual std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> storeDownloadedData(
        std::string_view bytes, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const = 0;

    // A streamed download in three steps, so that no file is held in memory: a fresh path in
    // the blob's folder for the transfer to write into (nothing is there yet); then the
    // commit, which moves what was written into place under `filename`, owner-only, only
    // when its size equals `expectedByteSize` (and removes it otherwise); or the discard of
    // a transfer that failed. Until the commit the stored file, if any, stays as it was.
    virtual std::expected<std::filesystem::path, AttachmentBlobStoreFailure> prepareDownload(
        const AttachmentBlobID& blobID, std::string_view filename) const = 0;
    virtual std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> commitDownload(
        const std::filesystem::path& written, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const = 0;
    virtual void discardDownload(const std::filesystem::path& written) const = 0;

    // Where the stored file lies; fails when it is not there.
    virtual std::expected<std::filesystem::path, AttachmentBlobStoreFailure> url(const AttachmentBlobID& blobID,
                                                                                 std::string_view filename) const = 0;

    // Removes the blob's folder with everything in it; a blob never written is no failure.
    virtual std::expected<void, AttachmentBlobStoreFailure> deleteBlob(const AttachmentBlobID& blobID) const = 0;

    virtual bool fileExists(const AttachmentBlobID& blobID, std::string_view filename) const = 0;

    // Removes every blob folder that none of the given identifiers names.
    virtual std::expected<void, AttachmentBlobStoreFailure> garbageCollect(
        const std::unordered_set<AttachmentBlobID>& referencedBlobIDs) const = 0;
};

}  // namespace dovede
