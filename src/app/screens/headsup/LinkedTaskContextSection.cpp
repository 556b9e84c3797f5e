/*
 * Turns a linked-task context into a column: an optional heading, a card for each visible task,
 * then a line about the hidden ones. When nothing is visible and nothing hidden, one sentence
 * stands in for the list. The column is built once in the constructor, with the files taken from
 * the access store's snapshot at that moment, so new data needs a new section.
 */
#include "app/screens/headsup/LinkedTaskContextSection.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/screens/headsup/InspectorPrimitives.hpp"
#include "app/screens/headsup/LinkedTaskContextCard.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::app {

LinkedTaskContextSection::LinkedTaskContextSection(const std::optional<QString>& title,
                                                   const LinkedTaskContext& context, const HeadsUpStores& stores,
                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName("linkedTaskContextSection");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (title) layout->addWidget(InspectorPrimitives::sectionLabel(*title, this));
    // Hidden tasks alone still count as context: with no visible items and a hiddenCount of 2 this
    // is skipped, and the private line at the end is left to speak for them.
    if (context.visibleItems.empty() && context.hiddenCount == 0) {
        auto* none =
            InspectorPrimitives::paragraph("No linked task context was delivered.", 13, Theme::inkMeta(), this);
        none->setObjectName("linkedTaskContextNone");
        layout->addWidget(none);
    }
    for (const auto& item : context.visibleItems) {
        std::optional<QString> summary;
        // A blank summary is passed on as none, so the card leaves the label out.
        if (!text::isBlank(item.summary)) summary = QString::fromStdString(item.summary);
        std::vector<TaskAttachment> attachments;
        const auto& byItem = stores.access.context().snapshot.attachmentsByWorkItem;
        // A task without an entry in the map keeps the empty list, and its card then has no file
        // block.
        if (const auto found = byItem.find(item.id); found != byItem.end()) attachments = found->second;
        layout->addWidget(
            new LinkedTaskContextCard(QString::fromStdString(item.title), summary, &stores, attachments, 10, this));
    }
    if (const auto line = HeadsUpInspectorPresentation::privateTasksLine(context.hiddenCount)) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        auto* lock = new QLabel(this);
        lock->setPixmap(Symbols::tinted("lock", 14, Theme::inkMeta(), devicePixelRatioF()));
        lock->setAlignment(Qt::AlignTop);
        // Top alignment keeps the lock beside the first line when the text wraps.
        row->addWidget(lock, 0, Qt::AlignTop);
        auto* text = InspectorPrimitives::paragraph(QString::fromStdString(*line), 13, Theme::inkMeta(), this);
        text->setObjectName("linkedTaskContextPrivate");
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
}

}  // namespace dovede::app
