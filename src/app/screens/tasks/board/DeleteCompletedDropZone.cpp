/*
 * Takes dragged cards and hands their items to the owner's handler. A drag entering, leaving or
 * dropping goes through setTargeted, which restyles the zone only on a real change; applyLook
 * colours the symbol and label, and paintEvent picks the fill and outline from the same flag. A
 * drop's content is read with the lane view's dropItems.
 */
#include "app/screens/tasks/board/DeleteCompletedDropZone.hpp"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/kit/CardDragMime.hpp"
#include "app/kit/Theme.hpp"

namespace dovede::app {

DeleteCompletedDropZone::DeleteCompletedDropZone(DropHandler onDrop, QWidget* parent)
    : QWidget(parent), onDrop_(std::move(onDrop)), symbol_(new QLabel(this)), text_(new QLabel("Drop to delete", this)) {
    setObjectName("deleteCompletedDropZone");
    setAccessibleName("Drop to delete");
    setAcceptDrops(true);
    // A coach card with no cut-out of its own stands clear of it: the tour's closing card
    // over the board would otherwise cover where the Done lane takes a drop.
    setProperty("keptClearOfCoachCards", true);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 18, 0, 18);
    stack->setSpacing(8);
    symbol_->setAlignment(Qt::AlignCenter);
    text_->setAlignment(Qt::AlignCenter);
    text_->setTextFormat(Qt::PlainText);
    text_->setFont(Theme::font(12.5, QFont::DemiBold));
    stack->addWidget(symbol_);
    stack->addWidget(text_);
    applyLook();
}

void DeleteCompletedDropZone::setTargeted(bool targeted) {
    if (targeted == isTargeted_) return;
    isTargeted_ = targeted;
    applyLook();
}

// The symbol is a tinted pixmap and the label keeps its own palette, so neither follows the flag
// by itself; update covers the fill and outline drawn in paintEvent.
void DeleteCompletedDropZone::applyLook() {
    const QColor tint = Theme::color(isTargeted_ ? DovedeColor::critical : DovedeColor::inkMeta);
    symbol_->setPixmap(Symbols::tinted("trash", 16, tint, devicePixelRatioF()));
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, tint);
    text_->setPalette(palette);
    update();
}

void DeleteCompletedDropZone::handleDrop(const QMimeData& mime) {
    const auto items = BoardColumnItemsView::dropItems(mime);
    // The handler gets a span over the local vector, valid only during this call; it must copy
    // what it keeps.
    if (onDrop_) onDrop_(items);
}

void DeleteCompletedDropZone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(shape, isTargeted_ ? Theme::color(DovedeColor::criticalWash) : Theme::color(DovedeColor::inset, 0.44));
    QPen pen(isTargeted_ ? Theme::color(DovedeColor::critical, 0.42) : Theme::color(DovedeColor::inkFaint, 0.18), 1);
    // Dash lengths count in pen widths: at width 1, 6 units drawn and 5 clear.
    pen.setDashPattern({6, 5});
    painter.setPen(pen);
    painter.drawPath(shape);
}

void DeleteCompletedDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (CardDragMime::carriesCard(event->mimeData())) {
        setTargeted(true);
        event->acceptProposedAction();
    }
}

void DeleteCompletedDropZone::dragMoveEvent(QDragMoveEvent* event) {
    // The look was set on entry, so a move only renews the acceptance.
    if (CardDragMime::carriesCard(event->mimeData())) event->acceptProposedAction();
}

void DeleteCompletedDropZone::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void DeleteCompletedDropZone::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the critical look ends here, before the handler
    // runs.
    setTargeted(false);
    if (event->mimeData() == nullptr) return;
    // Accepted here, the drop does not travel on to the lane under the zone.
    event->acceptProposedAction();
    handleDrop(*event->mimeData());
}

}  // namespace dovede::app
