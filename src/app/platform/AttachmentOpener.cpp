#include "app/platform/AttachmentOpener.hpp"

#include <QDesktopServices>
#include <QMimeDatabase>

#include <string>
#include <vector>

#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede::app::AttachmentOpener {

namespace {

Opener& opener() {
    static Opener current = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return current;
}

}  // namespace

void setOpener(Opener replacement) { opener() = std::move(replacement); }

std::optional<std::filesystem::path> localFile(const AttachmentsStore& attachments, const StoreLastError& lastError,
                                               const TaskAttachment& attachment) {
    const auto blobs = attachments.attachmentBlobStore();
    if (!blobs) return std::nullopt;
    auto path = blobs->url(attachment.blobID, attachment.filename);
    if (!path) {
        lastError.write(path.error().errorDescription());
        return std::nullopt;
    }
    return *path;
}

void openExternally(AttachmentsStore& attachments, const StoreLastError& lastError, const TaskAttachment& attachment,
                    const std::filesystem::path& file) {
    const QString path = QString::fromStdString(file.string());
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    std::vector<std::string> types{type.name().toStdString()};
    for (const auto& ancestor : type.allAncestors()) types.push_back(ancestor.toStdString());
    if (const auto refusal = AttachmentRowPresentation::openRefusal(attachment.filename, types)) {
        lastError.write(*refusal);
        return;
    }
    attachments.recordExternalOpen(attachment, opener()(QUrl::fromLocalFile(path)));
}

}  // namespace dovede::app::AttachmentOpener
