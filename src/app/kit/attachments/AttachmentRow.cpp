/*
 * Shows one attachment as an icon, a name, a detail line and an open button, and opens the file
 * outside the app. What the row shows is worked out afresh from the attachment, the store and its
 * own `resolving_` flag whenever that flag changes. Opening takes the local file directly, or for
 * a remote one starts a coroutine that resolves the file first and then reports back. The
 * coroutine may outlive the row, so it reaches row and window through guarded pointers.
 */
#include "app/kit/attachments/AttachmentRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/AttachmentOpener.hpp"
#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/projections/attachments/AttachmentRowState.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

// Free of the row: the row may be rebuilt while the file comes, and the file still opens
// (and what the desktop answers is still heard) while the window lasts.
Task<void> downloadThenOpen(AttachmentsStore* attachments, StoreLastError lastError, TaskAttachment attachment,
                            QPointer<QObject> window, std::function<void()> finished) {
    // The coroutine takes its attachment, error handle and callback by value, so they live in its
    // own frame across this wait. The store is a bare pointer and must outlast the task.
    const auto file = co_await attachments->resolveAttachmentURL(attachment);
    // Runs whether or not a file came, so the row leaves its resolving state after a failure too,
    // and before the file is handed to the desktop.
    finished();
    // A failed download is the store's to report, and the row's to mark.
    if (file && window) AttachmentOpener::openExternally(*attachments, lastError, attachment, *file, window);
}

}  // namespace

void AttachmentRow::setOpener(Opener replacement) { AttachmentOpener::setOpener(std::move(replacement)); }

AttachmentRow::AttachmentRow(AttachmentsStore& attachments, StoreLastError lastError, TaskScope& tasks,
                             TaskAttachment attachment, QWidget* parent)
    : QWidget(parent),
      attachments_(attachments),
      lastError_(std::move(lastError)),
      tasks_(tasks),
      attachment_(std::move(attachment)) {
    setObjectName("attachmentRow");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setFixedSize(24, 24);
    icon_->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon_);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* name = KitLabels::make(QString::fromStdString(attachment_.filename), Theme::font(13, QFont::DemiBold),
                                 Theme::ink(), this);
    name->setObjectName("attachmentRowName");
    texts->addWidget(name);
    detail_ = KitLabels::make(QString(), Theme::font(11.5), Theme::inkMeta(), this);
    detail_->setObjectName("attachmentRowDetail");
    texts->addWidget(detail_);
    layout->addLayout(texts, 1);

    open_ = InspectorButtons::symbolButton("arrow.up.right.square", 13, Theme::inkMeta(), "attachmentRowOpen", this);
    layout->addWidget(open_);
    connect(open_, &QToolButton::clicked, this, &AttachmentRow::open);
    // Comes last because it writes to the icon, detail label and button created above; the detail
    // label has no text until then.
    showState();
}

// Sets every state-dependent part each time, the normal colours included, so a row that was marked
// critical returns to normal once the state allows it.
void AttachmentRow::showState() {
    namespace R = AttachmentRowPresentation;
    AttachmentRowState state;
    state.previewKind = attachment_.previewKind;
    state.storageKind = attachment_.storageKind;
    state.fileExists = attachments_.attachmentFileExists(attachment_);
    state.hasDownloadFailure = attachments_.remoteAttachmentDownloadFailed(attachment_.id);
    state.isResolving = resolving_;
    state.opensExternallyOnly = true;

    const QColor critical = Theme::color(DovedeColor::critical);
    icon_->setPixmap(Symbols::tinted(attachment_.fileIconName(), 14, R::iconIsCritical(state) ? critical : Theme::accent(),
                                     devicePixelRatioF()));
    // The traditional format counts in steps of 1024 with one decimal: 1536 bytes read as "1.5 kB"
    // in an English locale.
    const QString size = QLocale().formattedDataSize(attachment_.byteSize, 1, QLocale::DataSizeTraditionalFormat);
    detail_->setText(QString::fromStdString(R::rowDetail(state, size.toStdString())));
    QPalette colours = detail_->palette();
    colours.setColor(QPalette::WindowText, R::detailIsCritical(state) ? critical : Theme::inkMeta());
    detail_->setPalette(colours);
    open_->setIcon(QIcon(Symbols::tinted(std::string(R::openButtonSymbol(state)), 13, Theme::inkMeta(),
                                         open_->devicePixelRatioF())));
    open_->setToolTip(QString::fromStdString(std::string(R::openButtonTooltip(state))));
    // The button has only a symbol, so its tooltip also serves as the name for assistive tools and
    // changes with the state.
    open_->setAccessibleName(open_->toolTip());
    open_->setEnabled(R::openButtonEnabled(state));
}

void AttachmentRow::open() {
    // One download at a time: a second request during the wait is dropped.
    if (resolving_) return;
    if (attachment_.storageKind != AttachmentStorageKind::remoteAvailable) {
        if (const auto file = AttachmentOpener::localFile(attachments_, lastError_, attachment_)) {
            // The window hears the desktop's answer: the row may be rebuilt before it comes.
            AttachmentOpener::openExternally(attachments_, lastError_, attachment_, *file, window());
        }
        return;
    }
    // A team file: the copy here when there is one, else downloaded first.
    resolving_ = true;
    // The flag is set and shown before the task starts, so a finish that arrives early is not
    // overwritten by the resolving state.
    showState();
    // Becomes null if the row is deleted during the download, and the callback then does nothing.
    QPointer<AttachmentRow> row(this);
    tasks_.start(downloadThenOpen(&attachments_, lastError_, attachment_, QPointer<QObject>(window()), [row] {
        if (row) row->finishResolving();
    }));
}

// The flag is cleared before redrawing, since `showState` reads it along with the store's record
// of a failed download.
void AttachmentRow::finishResolving() {
    resolving_ = false;
    showState();
}

void AttachmentRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, Theme::color(DovedeColor::field, 0.82));
}

}  // namespace dovede::app
