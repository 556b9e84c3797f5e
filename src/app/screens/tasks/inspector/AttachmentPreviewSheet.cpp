/*
 * Builds a sheet whose area holds three stacked views, an image label, a text view and a message,
 * of which at most one is shown at a time. Setting a selection hides all three, drops the former
 * picture, and then reads the file or picks a message according to the attachment's preview kind.
 * A picture is kept at full size and scaled again whenever the sheet is resized, while text is
 * read once, up to a byte limit. The file is read on the calling thread, within setSelection.
 */
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"

#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/MiddleElidedLabel.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"

namespace dovede::app {

namespace Preview = AttachmentPreviewPresentation;

namespace {

// The preview area: the field colour in a rounded box with a faint outline.
class PreviewArea final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        InspectorChrome::paintRounded(painter, QRectF(rect()), 14, Theme::field(),
                                      Theme::color(DovedeColor::inkFaint, 0.18));
    }
};

// At most the preview's limit from the start of the file; none when it cannot be read.
std::optional<std::string> readStart(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A single bounded read, so a huge file costs no more memory than the limit.
    const QByteArray bytes = file.read(qint64(Preview::textByteLimit));
    // An empty file can also give a null array, so the file's error decides: without one the
    // result is an empty string, with one it is none.
    if (bytes.isNull() && file.error() != QFileDevice::NoError) return std::nullopt;
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

AttachmentPreviewSheet::AttachmentPreviewSheet(QWidget* parent) : KitSheet(parent) {
    setObjectName("attachmentPreviewSheet");
    setAccessibleName("Attachment preview");
    InspectorChrome::dressSheet(this, sheetWidth, sheetHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    // The file name on one line, shortened in the middle when it does not fit.
    auto* name = new MiddleElidedLabel(this);
    name->setFont(Theme::font(18, QFont::DemiBold));
    QPalette ink = name->palette();
    ink.setColor(QPalette::WindowText, Theme::ink());
    name->setPalette(ink);
    // The name's own width is ignored, so a long file name is shortened instead of widening the
    // header and pushing the button out.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setObjectName("attachmentPreviewFilename");
    filename_ = name;
    header->addWidget(filename_, 1, Qt::AlignVCenter);
    done_ = InspectorChrome::sheetButton(toQString(Preview::doneTitle), "attachmentPreviewDone", this);
    header->addWidget(done_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    area_ = new PreviewArea(this);
    area_->setObjectName("attachmentPreviewArea");
    auto* areaLayout = new QVBoxLayout(area_);
    // The text's bar stays inside the rounded corners.
    areaLayout->setContentsMargins(0, 6, 6, 6);
    image_ = new QLabel(area_);
    image_->setObjectName("attachmentPreviewImage");
    image_->setAlignment(Qt::AlignCenter);
    image_->setContentsMargins(12, 12, 12, 12);
    // Without this the pixmap's size would feed back into the layout: each fitted picture would
    // become the least size of the label, and the sheet could not shrink below it.
    image_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    areaLayout->addWidget(image_);
    // Shown verbatim: selectable, never edited, never read as markup. A file of one long
    // line is held in pieces, each laid out alone, so it opens and resizes in a frame.
    text_ = new PiecedPlainTextEdit(area_);
    text_->setObjectName("attachmentPreviewText");
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control, so the keyboard does not get stuck in the text.
    text_->setTabChangesFocus(true);
    QuietScrollArea::applyLook(text_);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont mono = Theme::font(13);
    mono.setFamily("monospace");
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    text_->setFont(mono);
    text_->document()->setDocumentMargin(14);
    // Added to the style already set by applyLook, not put in its place. The colour is written
    // with its alpha, which a plain hex name would drop.
    text_->setStyleSheet(text_->styleSheet() + QString("QPlainTextEdit { background: transparent; color: %1; }")
                                                   .arg(Theme::ink().name(QColor::HexArgb)));
    areaLayout->addWidget(text_);
    message_ = KitLabels::make(QString(), Theme::font(13.5), Theme::inkMeta(), area_);
    message_->setObjectName("attachmentPreviewMessage");
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    areaLayout->addWidget(message_);
    column->addWidget(area_, 1);

    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

void AttachmentPreviewSheet::setSelection(const AttachmentPreviewSelection& selection) {
    selection_ = selection;
    const auto& attachment = selection.attachment;
    // The cast holds because the constructor stores a MiddleElidedLabel in this QLabel pointer;
    // setFullText belongs to that class.
    static_cast<MiddleElidedLabel*>(filename_)->setFullText(QString::fromStdString(attachment.filename));
    setWindowTitle(QString::fromStdString(attachment.filename));
    const QString path = QString::fromStdString(selection.url);
    image_->hide();
    text_->hide();
    message_->hide();
    // Cleared for every kind, so that a resize while text or a message is shown finds no picture
    // and fitImage does nothing.
    picture_ = QPixmap();
    switch (Preview::area(attachment.previewKind)) {
    case Preview::Area::image: {
        QImageReader reader(path);
        // Applies the orientation stored in the image's metadata, so a photo taken sideways is
        // shown upright.
        reader.setAutoTransform(true);
        const QImage read = reader.read();
        if (read.isNull()) {
            showMessage(toQString(Preview::imageFailure));
            return;
        }
        picture_ = QPixmap::fromImage(read);
        // Shown before it is fitted; if the label has no size yet, fitImage falls back to an
        // estimate.
        image_->show();
        fitImage();
        return;
    }
    case Preview::Area::text: {
        // The bytes must outlive the call below, which is given only a view of them. A failed read
        // is passed on as none, and the full file size goes along because the bytes may be just
        // the beginning.
        const auto bytes = readStart(path);
        const std::string shown =
            Preview::text(bytes ? std::optional<std::string_view>(*bytes) : std::nullopt, attachment.byteSize);
        text_->setText(QString::fromStdString(shown));
        text_->show();
        return;
    }
    case Preview::Area::message:
        // The file is not opened in this case.
        showMessage(toQString(Preview::nativeAppMessage));
        return;
    }
}

// Hides nothing itself: the caller must already have hidden the image and the text, as
// setSelection does at its start.
void AttachmentPreviewSheet::showMessage(const QString& message) {
    message_->setText(message);
    message_->show();
}

// Always scales from the full-size picture, so repeated resizing does not blur it further. Small
// pictures are enlarged to the area as well.
void AttachmentPreviewSheet::fitImage() {
    if (picture_.isNull()) return;
    const qreal ratio = devicePixelRatioF();
    // Before the layout has given the label a size, the room is estimated from the sheet's fixed
    // measures: 720 - 64 by 560 - 120, or 656 by 440. A picture of 2000 by 1000 is then limited by
    // its width and becomes 656 by 328.
    const QSize room = image_->contentsRect().size().isEmpty()
                           ? QSize(sheetWidth - 64, sheetHeight - 120)
                           : image_->contentsRect().size();
    // Fitted to the area, its proportions kept.
    const QSize fitted = picture_.size().scaled(room * ratio, Qt::KeepAspectRatio);
    QPixmap shown = picture_.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The scaled pixmap is in device pixels. At a ratio of 2 the example above has 1312 by 656 of
    // them, and this makes it take up 656 by 328 on screen, sharp instead of twice too large.
    shown.setDevicePixelRatio(ratio);
    image_->setPixmap(shown);
}

void AttachmentPreviewSheet::resizeEvent(QResizeEvent* event) {
    KitSheet::resizeEvent(event);
    fitImage();
}

}  // namespace dovede::app
