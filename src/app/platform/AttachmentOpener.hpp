#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/platform/StoreLastError.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

class QObject;

namespace dovede {
class AttachmentsStore;
}

namespace dovede::app {
class ExternalOpener;
}

namespace dovede::app::AttachmentOpener {

// The blob store's own copy of the attachment's file; none (the sentence in the store's
// last error) when the project keeps no files here or the copy cannot be named. The
// record's name is only a key into the store, never a path of its own.
std::optional<std::filesystem::path> localFile(const AttachmentsStore& attachments, const StoreLastError& lastError,
                                               const TaskAttachment& attachment);

// Hands the file to the desktop's application for it, unless it would run a program,
// which is refused with a sentence in the store's last error. What the desktop answers,
// once it has tried, is the attachments store's to record: no application for the file is
// a sentence and a log line there. The answer is dropped when `context` (an object that
// lives as long as the window showing the file) is gone by then.
void openExternally(AttachmentsStore& attachments, const StoreLastError& lastError, const TaskAttachment& attachment,
                    const std::filesystem::path& file, QObject* context);

// How a file is handed to the desktop (the desktop's opener unless replaced); tests answer
// instead of launching anything, or run the real opener against a stand-in program.
void setOpener(std::shared_ptr<ExternalOpener> opener);
// An opener that answers at once with what `answer` says.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener answer);

}  // namespace dovede::app::AttachmentOpener
