#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/storage/attachments/AttachmentBlobStoring.hpp"

namespace dovede {

// The blob store of one project, rooted at its attachments folder:
//
//   <root>/<folder name of the blob id>/<sanitised file name>
//   <root>/<folder name of the blob id>/.<sanitised file name>.tmp   (only while writing)
//   <root>/<folder name of the blob id>/.<sanitised file name>.<uuid>.tmp   (only while downloading)
//
// Blob identifiers and file names arrive from files and servers, so each becomes exactly
// one path component through AttachmentPathComponentSanitizer, and nothing below the root
// is reached through a symbolic link: a link standing where a blob folder or file should
// be is never written through or handed out, and deleting removes the link itself; a root
// that is itself a link is refused for every operation. Loose
// files directly in the root are never touched. The root is created on the first write.
class LocalAttachmentBlobStore final : public AttachmentBlobStoring {
public:
    // 50 × 1024 × 1024 bytes; every place that builds a blob store passes this.
    static constexpr std::int64_t defaultMaximumByteSize = 52'428'800;

    std::filesystem::path rootDirectory;
    // The largest file accepted, in bytes; a file of exactly this size is accepted.
    std::int64_t maximumByteSize = defaultMaximumByteSize;

    LocalAttachmentBlobStore(std::filesystem::path rootDirectory, std::int64_t maximumByteSize);

    // The folder of a blob: its sanitised raw value, or "attachment-blob" when nothing is
    // left. Two identifiers with the same sanitised form share one folder.
    static std::string folderName(const AttachmentBlobID& blobID);

    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> stageImport(
        const std::filesystem::path& source, const AttachmentBlobID& blobID,
        std::string_view filename) const override;
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> storeDownloadedData(
        std::string_view bytes, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const override;
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> prepareDownload(
        const AttachmentBlobID& blobID, std::string_view filename) const override;
    std::expected<StoredAttachmentBlob, AttachmentBlobStoreFailure> commitDownload(
        const std::filesystem::path& written, const AttachmentBlobID& blobID, std::string_view filename,
        std::int64_t expectedByteSize) const override;
    void discardDownload(const std::filesystem::path& written) const override;
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> url(const AttachmentBlobID& blobID,
                                                                         std::string_view filename) const override;
    std::expected<void, AttachmentBlobStoreFailure> deleteBlob(const AttachmentBlobID& blobID) const override;
    bool fileExists(const AttachmentBlobID& blobID, std::string_view filename) const override;
    std::expected<void, AttachmentBlobStoreFailure> garbageCollect(
        const std::unordered_set<AttachmentBlobID>& referencedBlobIDs) const override;

    friend bool operator==(const LocalAttachmentBlobStore& a, const LocalAttachmentBlobStore& b) {
        return a.rootDirectory == b.rootDirectory && a.maximumByteSize == b.maximumByteSize;
    }

private:
    // Fails when the root is a symbolic link (a missing root is fine: it is created later).
    std::expected<void, AttachmentBlobStoreFailure> checkRoot() const;
    std::filesystem::path blobFolder(const AttachmentBlobID& blobID) const;
    // The stored file, when a real file (not a link) lies there inside a real blob folder.
    std::optional<std::filesystem::path> existingFile(const AttachmentBlobID& blobID,
                                                      const std::string& sanitisedName) const;
    // Creates the blob folder and clears its staging path for a write of `sanitisedName`.
    std::expected<std::filesystem::path, AttachmentBlobStoreFailure> prepareWrite(
        const AttachmentBlobID& blobID, const std::string& sanitisedName) const;
};

}  // namespace dovede
