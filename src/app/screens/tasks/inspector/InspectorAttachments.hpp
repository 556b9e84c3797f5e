#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"

class QWidget;

namespace dovede {
class AttachmentContentTypeResolving;
class AttachmentsStore;
}  // namespace dovede

namespace dovede::app {

class FileChooser;

// What the task inspector does with the add requests of its attachment sections: it opens
// the file chooser and imports the chosen files into a saved task, or hands them to the
// composer's list of picked files (which the inspector keeps, unread, until the task
// exists).
class InspectorAttachments : public QObject {
    Q_OBJECT
public:
    InspectorAttachments(AttachmentsStore& attachments, FileChooser& chooser, const AttachmentContentTypeResolving& types,
                         QWidget* dialogParent, QObject* parent = nullptr);

    // Several files for a saved task, imported one after another in the chosen order.
    void presentAttachmentImporter(const WorkItemID& itemID);
    // One file to take the attachment's place (the chooser's confirm button reads
    // "Replace"); a cancelled choice leaves the attachment as it was.
    void presentAttachmentReplacementImporter(const TaskAttachment& attachment);
    // Several files for the composer: the chosen paths go to `addDrafts`, in order.
    void presentDraftAttachmentImporter(std::function<void(const std::vector<std::string>& paths)> addDrafts);
    // Imports the files into the task in order, each uploaded in a shared project and
    // copied here otherwise (decided as its turn comes); a file that fails is reported by
    // the store in `lastError` and the next one is still imported.
    void importFiles(const std::vector<std::string>& paths, const WorkItemID& itemID);
    // Imports a drop's files into the task, each by itself: one that fails or waits for the
    // server holds back none of the others, and they may finish in any order.
    void importDroppedFiles(const std::vector<std::string>& paths, const WorkItemID& itemID);

private:
    Task<void> importInOrder(std::vector<std::string> paths, WorkItemID itemID);
    Task<void> importOne(std::string path, WorkItemID itemID);
    Task<void> recover(TaskAttachment attachment, std::string path);
    // The imports under way; cancelled when the inspector goes.
    TaskScope tasks_;
    AttachmentsStore& attachments_;
    FileChooser& chooser_;
    const AttachmentContentTypeResolving& types_;
    QWidget* dialogParent_;
};

}  // namespace dovede::app
