/*
 * Lays out one attachment as an icon, two lines of text and an open button, and paints the rounded
 * field behind them. The constructor asks the blob store once whether the file is there and
 * derives the row's look and the button's state from the answer. A press asks again through
 * AttachmentOpener, since the file may have come or gone in between. The row holds the attachments
 * store by reference, so the store must outlive it.
 */
#include "app/screens/headsup/AttachmentRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/AttachmentOpener.hpp"
#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"

namespace dovede::app {

// The replacement is kept by AttachmentOpener and not by a row, so it isn't limited to one row.
void AttachmentRow::setOpener(Opener replacement) { AttachmentOpener::setOpener(std::move(replacement)); }

// The last two arguments are moved into members, so the body must read attachment_ and lastError_
// and not the parameters.
AttachmentRow::AttachmentRow(const AttachmentsStore& attachments, StoreLastError lastError, TaskAttachment attachment,
                             QWidget* parent)
    : QWidget(parent), attachments_(attachments), lastError_(std::move(lastError)), attachment_(std::move(attachment)) {
    setObjectName("attachmentRow");
    const auto blobs = attachments_.attachmentBlobStore();
    // With no blob store the file counts as missing and the row is still built.
    const bool exists = blobs && blobs->fileExists(attachment_.blobID, attachment_.filename);
    // A file that is only held remotely still gets the accent icon; the critical colour is left
    // for one that is neither here nor marked as available there.
    const bool available = exists || attachment_.storageKind == AttachmentStorageKind::remoteAvailable;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setFixedSize(24, 24);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(Symbols::tinted(attachment_.fileIconName(), 14, available ? Theme::accent() : Theme::color(DovedeColor::critical),
                                    devicePixelRatioF()));
    layout->addWidget(icon);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* name = KitLabels::make(QString::fromStdString(attachment_.filename), Theme::font(13, QFont::DemiBold),
                                 Theme::ink(), this);
    name->setObjectName("attachmentRowName");
    texts->addWidget(name);
    // One decimal, in steps of 1024 with the familiar unit names: 1536 bytes read as 1.5 kB, with
    // the decimal sign of the user's locale.
    const QString size = QLocale().formattedDataSize(attachment_.byteSize, 1, QLocale::DataSizeTraditionalFormat);
    detail_ = KitLabels::make(QString::fromStdString(AttachmentRowPresentation::detail(
                                  size.toStdString(), attachment_.previewKind, attachment_.storageKind, exists)),
                              Theme::font(11.5), exists ? Theme::inkMeta() : Theme::color(DovedeColor::critical), this);
    detail_->setObjectName("attachmentRowDetail");
    texts->addWidget(detail_);
    // The stretch gives the texts all spare width, which keeps the button at the right edge.
    layout->addLayout(texts, 1);

    open_ = InspectorButtons::symbolButton("arrow.up.right.square", 13, Theme::inkMeta(), "attachmentRowOpen", this);
    open_->setToolTip("Open");
    open_->setAccessibleName("Open");
    open_->setEnabled(AttachmentRowPresentation::canOpen(attachment_.storageKind, exists));
    layout->addWidget(open_);
    connect(open_, &QToolButton::clicked, this, &AttachmentRow::open);
}

void AttachmentRow::open() {
    // Without a local file nothing is handed to the desktop. Both calls get lastError_, the
    // channel for telling the user why.
    if (const auto file = AttachmentOpener::localFile(attachments_, lastError_, attachment_)) {
        AttachmentOpener::openExternally(lastError_, attachment_, *file);
    }
}

void AttachmentRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, Theme::color(DovedeColor::field, 0.82));
}

}  // namespace dovede::app
