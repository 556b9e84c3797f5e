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
}

namespace dovede::app {

// One file of a task, read-only: its icon, name and size, and a button that opens the
// file in another application. Only the blob store's own copy is ever opened, never a
// path taken from the record's text, and a file that would run a program is refused with
// a sentence in the store's error.
class AttachmentRow : public QWidget {
    Q_OBJECT

public:
    AttachmentRow(const AttachmentsStore& attachments, StoreLastError lastError, TaskAttachment attachment,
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
    const AttachmentsStore& attachments_;
    StoreLastError lastError_;
    TaskAttachment attachment_;
    QLabel* detail_;
    QToolButton* open_;
};

}  // namespace dovede::app
