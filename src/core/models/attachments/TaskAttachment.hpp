#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/AttachmentStorageKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The record of one file attached to a task. The bytes are held elsewhere under
// `blobID`; replacing the file keeps `id` and `workItemID` and gets a new `blobID`.
struct TaskAttachment {
    AttachmentID id;
    WorkItemID workItemID;
    AttachmentBlobID blobID;
    // The file's name with its extension.
    std::string filename;
    // The media type, such as "application/pdf".
    std::string contentType;
    std::int64_t byteSize = 0;
    AttachmentPreviewKind previewKind = AttachmentPreviewKind::unsupported;
    AttachmentStorageKind storageKind = AttachmentStorageKind::local;
    Instant createdAt;
    // Absent when who attached the file was not recorded.
    std::optional<PersonID> createdBy;
    static constexpr auto members = std::tuple{
        &TaskAttachment::id, &TaskAttachment::workItemID, &TaskAttachment::blobID, &TaskAttachment::filename,
        &TaskAttachment::contentType, &TaskAttachment::byteSize, &TaskAttachment::previewKind,
        &TaskAttachment::storageKind, &TaskAttachment::createdAt, &TaskAttachment::createdBy};

    // The symbol image an attachment row shows for the file: chosen by the file name's
    // extension, and by the preview kind when the extension is unknown or missing.
    std::string_view fileIconName() const { return fileIconName(filename, previewKind); }
    static std::string_view fileIconName(std::string_view filename, AttachmentPreviewKind previewKind);

    friend bool operator==(const TaskAttachment&, const TaskAttachment&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskAttachment);
