/*
 * Lays out one task as a column of title, optional summary and optional file list, and paints the
 * rounded inset behind them. The content is built in the constructor from the values given and
 * there is no update, so a changed task needs a new card. The card does not keep the stores; it
 * passes their members on to the attachment rows.
 */
#include "app/screens/headsup/LinkedTaskContextCard.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

namespace dovede::app {

LinkedTaskContextCard::LinkedTaskContextCard(const QString& title, const std::optional<QString>& summary,
                                             const HeadsUpStores* stores, const std::vector<TaskAttachment>& attachments,
                                             int spacing, QWidget* parent)
    : QWidget(parent), title_(new ElidedTextLabel(title, 3, this)) {
    setObjectName("linkedTaskContextCard");
    // Vertically the size hint is the least height, so a layout may stretch the card but not
    // squeeze it below its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(spacing);

    title_->setObjectName("linkedTaskTitle");
    title_->setFont(Theme::font(15, QFont::DemiBold));
    title_->setTextColor(Theme::ink());
    layout->addWidget(title_);
    // Without a summary summary_ stays null, and summaryLabel returns that null to its caller.
    if (summary) {
        summary_ = new ElidedTextLabel(*summary, 5, this);
        summary_->setObjectName("linkedTaskSummary");
        summary_->setFont(Theme::font(13.5));
        summary_->setTextColor(Theme::inkSoft());
        layout->addWidget(summary_);
    }
    // The rows below dereference the stores, so a null pointer drops the block even when there are
    // attachments. An empty list drops it too, so no count of zero is shown.
    if (stores != nullptr && !attachments.empty()) {
        auto* filesBlock = new QVBoxLayout();
        filesBlock->setSpacing(6);
        auto* heading = new QHBoxLayout();
        heading->setSpacing(6);
        auto* clip = new QLabel(this);
        clip->setPixmap(Symbols::tinted("paperclip", 12, Theme::accent(), devicePixelRatioF()));
        heading->addWidget(clip);
        auto* count = KitLabels::make(
            QString::fromStdString(HeadsUpInspectorPresentation::filesLabel(attachments.size())),
            Theme::font(11.5, QFont::Medium), Theme::inkMeta(), this);
        count->setObjectName("linkedTaskFilesCount");
        heading->addWidget(count);
        heading->addStretch(1);
        filesBlock->addLayout(heading);
        for (const auto& attachment : attachments) filesBlock->addWidget(new AttachmentRow(stores->attachments, stores->lastError, stores->tasks, attachment, this));
        layout->addLayout(filesBlock);
    }
}

// A widget paints before its children, so the fill lies behind the texts and file rows.
void LinkedTaskContextCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 14, 14);
    painter.fillPath(shape, Theme::color(DovedeColor::inset, 0.72));
}

}  // namespace dovede::app
