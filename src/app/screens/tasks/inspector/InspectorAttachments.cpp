#include "app/screens/tasks/inspector/InspectorAttachments.hpp"

#include <QPointer>

#include "app/platform/FileChooser.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede::app {

namespace {

std::vector<std::string> pathsOf(const QStringList& chosen) {
    std::vector<std::string> paths;
    paths.reserve(std::size_t(chosen.size()));
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    return paths;
}

}  // namespace

InspectorAttachments::InspectorAttachments(AttachmentsStore& attachments, FileChooser& chooser,
                                           const AttachmentContentTypeResolving& types, QWidget* dialogParent,
                                           QObject* parent)
    : QObject(parent), attachments_(attachments), chooser_(chooser), types_(types), dialogParent_(dialogParent) {}

void InspectorAttachments::presentAttachmentImporter(const WorkItemID& itemID) {
    QPointer<InspectorAttachments> self(this);
    chooser_.choose(dialogParent_, true, {}, [self, itemID](const QStringList& chosen) {
        if (self) self->importFiles(pathsOf(chosen), itemID);
    });
}

void InspectorAttachments::presentAttachmentReplacementImporter(const TaskAttachment& attachment) {
    QPointer<InspectorAttachments> self(this);
    chooser_.choose(dialogParent_, false, {}, [self, attachment](const QStringList& chosen) {
        // The result is not used: the section follows the store's snapshot, and a failure
        // is the store's to report.
        if (self && !chosen.isEmpty()) self->tasks_.start(self->recover(attachment, chosen.front().toStdString()));
    });
}

void InspectorAttachments::presentDraftAttachmentImporter(
    std::function<void(const std::vector<std::string>& paths)> addDrafts) {
    chooser_.choose(dialogParent_, true, {},
                    [addDrafts = std::move(addDrafts)](const QStringList& chosen) { addDrafts(pathsOf(chosen)); });
}

void InspectorAttachments::importFiles(const std::vector<std::string>& paths, const WorkItemID& itemID) {
    tasks_.start(importInOrder(paths, itemID));
}

void InspectorAttachments::importDroppedFiles(const std::vector<std::string>& paths, const WorkItemID& itemID) {
    for (const auto& path : paths) tasks_.start(importOne(path, itemID));
}

Task<void> InspectorAttachments::importOne(std::string path, WorkItemID itemID) {
    // Uploaded in a shared project, copied here otherwise, decided as it runs.
    (void)co_await attachments_.importAttachmentForCurrentContext(std::move(path), std::move(itemID), types_);
}

Task<void> InspectorAttachments::importInOrder(std::vector<std::string> paths, WorkItemID itemID) {
    // Results are not used: the section follows the store's snapshot.
    for (const auto& path : paths) {
        (void)co_await attachments_.importAttachmentForCurrentContext(path, itemID, types_);
    }
}

Task<void> InspectorAttachments::recover(TaskAttachment attachment, std::string path) {
    // A re-linked file of a shared project is sent to the team as well.
    (void)co_await attachments_.recoverAttachmentFileForCurrentContext(std::move(attachment), std::move(path), types_);
}

}  // namespace dovede::app
