#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "core/models/attachments/AttachmentUploadProgress.hpp"
#include "core/models/attachments/DraftTaskAttachment.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "app/screens/tasks/inspector/AttachmentInlineImagePreviews.hpp"
#include "core/projections/attachments/AttachmentRowState.hpp"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class EditorSubsection;

// The attachments part of the task form: a header with the count and the add button, the
// progress of an upload, and a saved task's attachments, or in the composer the files
// picked for the task still to be created; an empty section says where files go. It
// keeps nothing: it shows the caller's list and reports the buttons and dropped files.
class AttachmentsSection : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentsSection(QWidget* parent = nullptr);

    // Whether an attachment's file is on this machine; every file is, without one.
    using FileCheck = std::function<bool(const TaskAttachment&)>;
    void setAttachments(const std::vector<TaskAttachment>& attachments, const FileCheck& fileExists = {});
    // What each saved attachment's row shows, and what the whole section may offer.
    using RowStates = std::function<AttachmentRowState(const TaskAttachment&)>;
    struct Offers {
        // Files can be attached here (the add button, the drop area, the empty notice).
        bool canAdd = true;
        // A local file can be replaced (this machine keeps the project's files).
        bool canCreateLocalAttachments = true;
        // Other shared work is running: sync to team waits.
        bool isSharedWorkspaceWorking = false;
        friend bool operator==(const Offers&, const Offers&) = default;
    };
    void setAttachments(const std::vector<TaskAttachment>& attachments, const RowStates& states, const Offers& offers);
    void setDraftAttachments(const std::vector<DraftTaskAttachment>& drafts);
    void setCanAdd(bool canAdd);
    // The task's image files here, shown as pictures above the rows (the expanded editor
    // passes them; no candidates hide the pictures), read through `cache`.
    void setInlineImages(AttachmentImageCache* cache, std::vector<AttachmentInlineImagePreviews::Candidate> candidates);
    AttachmentInlineImagePreviews* inlineImages() const { return inlineImages_; }
    // The upload running into the task, shown above the rows; none hides it.
    void setUploadProgress(const std::optional<AttachmentUploadProgress>& progress);

    QPushButton* addButton() const { return add_; }
    // The file names the rows show, in order.
    QStringList rowTitles() const;
    // The header's count, the empty section's notice ("" when rows or an upload show), and
    // the upload notice's status, percentage and file name ("" when hidden).
    QString countText() const;
    QString emptyNoticeText() const;
    QString uploadStatusText() const;
    QString uploadPercentText() const;
    QProgressBar* uploadBar() const { return uploadBar_; }

Q_SIGNALS:
    void addRequested();
    void draftRemoveRequested(const dovede::UUID& draftID);
    void filesDropped(const QStringList& paths);
    // A saved attachment's open button (preview or open elsewhere) and replace button.
    void openRequested(const dovede::TaskAttachment& attachment);
    // A picture shown inline was pressed: its preview, of the file at `path`.
    void inlinePreviewRequested(const dovede::TaskAttachment& attachment, const QString& path);
    void replaceRequested(const dovede::TaskAttachment& attachment);
    // A local file's sync to team, and any attachment's removal.
    void promoteRequested(const dovede::TaskAttachment& attachment);
    void removeRequested(const dovede::TaskAttachment& attachment);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct RowValue {
        QString key;
        QString filename;
        QString detail;
        std::string symbol;
        std::optional<UUID> draftID;
        // A saved attachment, what its row shows, and what the section offers.
        std::optional<TaskAttachment> attachment;
        AttachmentRowState state;
        Offers offers;
        friend bool operator==(const RowValue&, const RowValue&) = default;
    };
    class Row;
    void showRows(const std::vector<RowValue>& values);
    void showNotices();
    void setDropTargeted(bool targeted);

    EditorSubsection* subsection_;
    QVBoxLayout* rowsColumn_;
    std::vector<Row*> rows_;
    QPushButton* add_;
    QLabel* count_;
    QLabel* empty_;
    QWidget* upload_;
    QLabel* uploadStatus_;
    QLabel* uploadPercent_;
    QLabel* uploadFile_;
    QProgressBar* uploadBar_;
    AttachmentInlineImagePreviews* inlineImages_;
    bool canAdd_ = true;
    bool uploading_ = false;
};

}  // namespace dovede::app
