#pragma once

#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/AttachmentStorageKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What one attachment row shows depends on: where the file's bytes live, whether they are
// on this machine, what the row is doing and what its host lets it offer.
struct AttachmentRowState {
    AttachmentPreviewKind previewKind = AttachmentPreviewKind::unsupported;
    AttachmentStorageKind storageKind = AttachmentStorageKind::local;
    bool fileExists = false;
    // The last download of this team file failed.
    bool hasDownloadFailure = false;
    // The row's open action is fetching or finding the file.
    bool isResolving = false;
    // The row's sync-to-team action is running.
    bool isPromoting = false;
    // The host allows promotion, the project is shared and the local file is here.
    bool canPromoteToRemote = false;
    // The host opens every file in another application.
    bool opensExternallyOnly = false;

    friend bool operator==(const AttachmentRowState&, const AttachmentRowState&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(previewKind, storageKind, fileExists, hasDownloadFailure, isResolving, isPromoting,
                        canPromoteToRemote, opensExternallyOnly)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AttachmentRowState);
