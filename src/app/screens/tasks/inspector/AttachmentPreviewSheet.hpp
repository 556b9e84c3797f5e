#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include "core/models/attachments/AttachmentPreviewSelection.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

class PiecedPlainTextEdit;

// The preview of one attachment, a window-modal sheet of 720 by 560 points: its name and
// "Done" over an image fitted to the area, the beginning of a text file, or a message in
// place of a preview. It only reads the file, each time it is given a selection.
class AttachmentPreviewSheet : public KitSheet {
    Q_OBJECT
public:
    explicit AttachmentPreviewSheet(QWidget* parent = nullptr);

    void setSelection(const AttachmentPreviewSelection& selection);
    const AttachmentPreviewSelection& selection() const { return selection_; }

    QLabel* filenameLabel() const { return filename_; }
    QPushButton* doneButton() const { return done_; }
    QLabel* imageView() const { return image_; }
    // The file's text, a long line held in pieces; `text()` is the file's start as read.
    PiecedPlainTextEdit* textView() const { return text_; }
    QLabel* messageLabel() const { return message_; }

    static constexpr int sheetWidth = 720;
    static constexpr int sheetHeight = 560;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMessage(const QString& message);
    void fitImage();

    AttachmentPreviewSelection selection_;
    QLabel* filename_;
    QPushButton* done_;
    QWidget* area_;
    QLabel* image_;
    PiecedPlainTextEdit* text_;
    QLabel* message_;
    QPixmap picture_;
};

}  // namespace dovede::app
