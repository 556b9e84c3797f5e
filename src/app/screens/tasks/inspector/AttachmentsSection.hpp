#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "core/models/attachments/DraftTaskAttachment.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class EditorSubsection;

// The attachments part of the task form: a saved task's attachments, or in the composer
// the files picked for the task still to be created. It keeps nothing: it shows the
// caller's list and reports the add button, a draft's removal and dropped files.
class AttachmentsSection : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentsSection(QWidget* parent = nullptr);

    // Whether an attachment's file is on this machine; every file is, without one.
    using FileCheck = std::function<bool(const TaskAttachment&)>;
    void setAttachments(const std::vector<TaskAttachment>& attachments, const FileCheck& fileExists = {});
    void setDraftAttachments(const std::vector<DraftTaskAttachment>& drafts);

    QPushButton* addButton() const { return add_; }
    // The file names the rows show, in order.
    QStringList rowTitles() const;

Q_SIGNALS:
    void addRequested();
    void draftRemoveRequested(const dovede::UUID& draftID);
    void filesDropped(const QStringList& paths);
    // A saved attachment's open button (preview or open elsewhere) and replace button.
    void openRequested(const dovede::TaskAttachment& attachment);
    void replaceRequested(const dovede::TaskAttachment& attachment);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct RowValue {
        QString key;
        QString filename;
        QString detail;
        std::string symbol;
        std::optional<UUID> draftID;
        // A saved attachment, and whether its file is here.
        std::optional<TaskAttachment> attachment;
        bool fileExists = true;
        friend bool operator==(const RowValue&, const RowValue&) = default;
    };
    class Row;
    void showRows(const std::vector<RowValue>& values);

    EditorSubsection* subsection_;
    QVBoxLayout* rowsColumn_;
    std::vector<Row*> rows_;
    QPushButton* add_;
};

}  // namespace dovede::app
