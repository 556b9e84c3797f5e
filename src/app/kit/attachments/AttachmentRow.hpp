#pragma once

#include <QWidget>

#include <functional>

#include "app/platform/StoreLastError.hpp"
#include "core/models/attachments/TaskAttachment.hpp"

class QLabel;
class QToolButton;
class QUrl;

namespace dovede {
class AttachmentsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// One file of a task, read-only: its icon, name and size, and a button that opens the
// file in another application. A team file not on this machine yet is downloaded first
// (the row says so meanwhile, and marks a failed download). Only the blob store's own
// copy is ever opened, never a path taken from the record's text, and a file that would
// run a program is refused with a sentence in the store's error.
class AttachmentRow : public QWidget {
    Q_OBJECT

public:
    // A download runs in `tasks` (the store's own), so it ends even when the row is rebuilt
    // meanwhile.
    AttachmentRow(AttachmentsStore& attachments, StoreLastError lastError, TaskScope& tasks, TaskAttachment attachment,
                  QWidget* parent = nullptr);

    QToolButton* openButton() const { return open_; }
    QLabel* detailLabel() const { return detail_; }
    void open();

    // How a file is handed to the desktop; tests record instead of launching anything.
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The icon, detail and open button as the file and the row's download stand now.
    void showState();
    void finishResolving();

    AttachmentsStore& attachments_;
    StoreLastError lastError_;
    TaskScope& tasks_;
    TaskAttachment attachment_;
    bool resolving_ = false;
    QLabel* icon_;
    QLabel* detail_;
    QToolButton* open_;
};

}  // namespace dovede::app
