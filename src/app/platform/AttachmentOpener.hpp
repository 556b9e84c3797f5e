#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/platform/StoreLastError.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

namespace dovede {
class AttachmentsStore;
}

namespace dovede::app::AttachmentOpener {

// The blob store's own copy of the attachment's file; none (the sentence in the store's
// last error) when the project keeps no files here or the copy cannot be named. The
// record's name is only a key into the store, never a path of its own.
std::optional<std::filesystem::path> localFile(const AttachmentsStore& attachments, const StoreLastError& lastError,
                                               const TaskAttachment& attachment);

// Hands the file to the desktop's application for it, unless it would run a program,
// which is refused with a sentence in the store's last error. What the desktop answers is
// the attachments store's to record: no application for the file is a sentence and a log
// line there.
void openExternally(AttachmentsStore& attachments, const StoreLastError& lastError, const TaskAttachment& attachment,
                    const std::filesystem::path& file);

// How a file is handed to the desktop; tests record instead of launching anything.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

}  // namespace dovede::app::AttachmentOpener
