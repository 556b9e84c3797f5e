/*
 * Finds an attachment's file in the blob store and passes it to a replaceable opener once its
 * types have been checked. Errors and refusals are written to the store's last error, while the
 * opener's other answers are recorded on the attachments store. The current opener is one
 * process-wide pointer without a lock, so replacing it affects every later open.
 */
#include "app/platform/AttachmentOpener.hpp"

#include <QMimeDatabase>

#include <string>
#include <vector>

#include "app/platform/AnsweringOpener.hpp"
#include "app/platform/DesktopOpener.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede::app::AttachmentOpener {

namespace {

std::shared_ptr<ExternalOpener>& opener() {
    static std::shared_ptr<ExternalOpener> current = std::make_shared<DesktopOpener>();
    return current;
}

}  // namespace

void setOpener(std::shared_ptr<ExternalOpener> replacement) { opener() = std::move(replacement); }

void setOpener(Opener answer) { opener() = std::make_shared<AnsweringOpener>(std::move(answer)); }

std::optional<std::filesystem::path> localFile(const AttachmentsStore& attachments, const StoreLastError& lastError,
                                               const TaskAttachment& attachment) {
    const auto blobs = attachments.attachmentBlobStore();
    // Without a blob store the result is empty and nothing is written to the last error here.
    if (!blobs) return std::nullopt;
    auto path = blobs->url(attachment.blobID, attachment.filename);
    if (!path) {
        lastError.write(path.error().errorDescription());
        return std::nullopt;
    }
    return *path;
}

void openExternally(AttachmentsStore& attachments, const StoreLastError& lastError, const TaskAttachment& attachment,
                    const std::filesystem::path& file, QObject* context) {
    const QString path = QString::fromStdString(file.string());
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Ancestors are listed too, so the check can judge a type by what it derives from: a shell
    // script also counts as text/plain.
    std::vector<std::string> types{type.name().toStdString()};
    for (const auto& ancestor : type.allAncestors()) types.push_back(ancestor.toStdString());
    if (const auto refusal = AttachmentRowPresentation::openRefusal(attachment.filename, types)) {
        lastError.write(*refusal);
        return;
    }
    // The store is the window's: it outlives `context`, which guards the answer.
    opener()->open(QUrl::fromLocalFile(path), context,
                   [&attachments, lastError, attachment](const ExternalOpener::Answer& answer) {
                       // A refusal ends here and is not recorded as an attempt to open.
                       if (answer.refusal) {
                           lastError.write(*answer.refusal);
                           return;
                       }
                       // Still running at the end of the wait is no failure anyone knows of.
                       attachments.recordExternalOpen(attachment, !answer.failed());
                   });
}

}  // namespace dovede::app::AttachmentOpener
