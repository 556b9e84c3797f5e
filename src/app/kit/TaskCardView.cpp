/*
 * Lays out and paints one task card, and turns pointer input into clicks, double clicks and drags.
 * Title, summary and signals are child widgets, while shadow, fill, stripes, border and focus ring
 * are painted here from the look that selection, hover and ownership give. The collective row, the
 * done button and the unshared mark are built when first needed. shadowRoom_ ties it together: the
 * contents margins, cardRect, the painting and the mark's place all derive from it, so
 * applyMargins has to run when the gap or the mark changes.
 */
#include "app/kit/TaskCardView.hpp"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

#include "app/platform/Symbols.hpp"
#include "app/kit/CollectiveCapsule.hpp"
#include "app/kit/MarkDoneButton.hpp"
#include "app/kit/CardDragMime.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/SignalGlyphView.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/layout/StackingPairRow.hpp"
#include "core/projections/board/CardLookPolicy.hpp"
#include "core/projections/board/CollectiveCardBlockPresentation.hpp"
#include "core/projections/board/DragPayload.hpp"

namespace dovede::app {

namespace {

// A card shows the start of a long title or summary; the whole is in the inspector.
QString qText(const std::string& text) { return shownLabelText(text); }

// A title shows this many lines at most, the last ending in an ellipsis: the whole title
// is in the inspector and in the card's tooltip.
constexpr int titleMaximumLines = 4;

// The "Not shared yet" line sits 4 under the card and is this tall.
constexpr int unsharedMarkGap = 4;
constexpr int unsharedMarkHeight = 16;

}  // namespace

// signalsLayout_ is created on signalsRow_, so the row must stay declared first: members are
// initialised in the order of their declaration.
TaskCardView::TaskCardView(const WorkItemCardProjection& item, QWidget* parent)
    : QWidget(parent),
      item_(item),
      title_(new WrappingLabel(this)),
      summary_(new ElidedTextLabel(QString(), 3, this)),
      signalsRow_(new QWidget(this)),
      signalsLayout_(new QHBoxLayout(signalsRow_)) {
    setObjectName("taskCard");
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const int padding = static_cast<int>(CardLookPolicy::padding);
    // The layout has no margins of its own; the widget's contents margins hold both the shadow's
    // room and the card's padding, so changing them later moves the whole content.
    setContentsMargins(shadowRoom_ + QMargins(padding, padding, padding, padding));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    headerRow_ = new QHBoxLayout();
    headerRow_->setSpacing(12);
    auto* heading = new QVBoxLayout();
    heading->setSpacing(6);

    title_->setObjectName("taskCardTitle");
    title_->setWordWrap(true);
    title_->setMaximumLines(titleMaximumLines);
    QFont titleFont = Theme::font(16.5, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.45);
    title_->setFont(titleFont);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::ink());
    title_->setPalette(titlePalette);
    heading->addWidget(title_);

    summary_->setObjectName("taskCardSummary");
    summary_->setFont(Theme::font(13.5));
    summary_->setTextColor(Theme::inkSoft());
    heading->addWidget(summary_);
    // The heading takes all the spare width, so a done button added later keeps its own size at
    // the trailing edge.
    headerRow_->addLayout(heading, 1);
    column->addLayout(headerRow_);

    signalsRow_->setObjectName("taskCardSignals");
    signalsLayout_->setContentsMargins(0, 0, 0, 0);
    signalsLayout_->setSpacing(2);
    column->addWidget(signalsRow_);

    title_->setText(qText(item_.title));
    summary_->setText(qText(item_.summary));
    summary_->setVisible(!item_.summary.empty());
    // Called directly because setItem returns early for an equal item and would not fill the row
    // for the first one.
    showSignals();
    setAccessibleName(qText(item_.title));
}

void TaskCardView::setItem(const WorkItemCardProjection& item) {
    // An equal projection changes nothing, so a refresh that brings the same data costs no layout
    // or repaint.
    if (item == item_) {
        return;
    }
    // Compared before item_ is overwritten. The glyphs are rebuilt only when the signals differ,
    // since rebuilding deletes them and would drop the hover state of the one under the pointer.
    const bool signalsChanged = item.signals != item_.signals;
    item_ = item;
    title_->setText(qText(item_.title));
    summary_->setText(qText(item_.summary));
    summary_->setVisible(!item_.summary.empty());
    setAccessibleName(qText(item_.title));
    // A new title may be cut where the old one was not, or fit where it was cut.
    showTitleTip();
    if (signalsChanged) {
        showSignals();
    }
    update();
}

void TaskCardView::showSignals() {
    // takeAt hands over the layout item but not its widget, so both are deleted. The leading
    // stretch is an item without a widget, and deleting null does nothing.
    while (auto* entry = signalsLayout_->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    // The stretch comes first and pushes the glyphs to the trailing edge.
    signalsLayout_->addStretch(1);
    for (const auto& signal : item_.signals) {
        // No scheduler is passed, so these glyphs widen at once instead of easing.
        auto* glyph = new SignalGlyphView(signal, nullptr, false, signalsRow_);
        signalsLayout_->addWidget(glyph, 0, Qt::AlignVCenter);
    }
    // An empty row is hidden, so the column keeps no spacing for it.
    signalsRow_->setVisible(!item_.signals.empty());
}

// An empty function removes the button, and a set one creates it if there is none yet. Replacing
// one function with another keeps the button and its connection.
void TaskCardView::setMarkDone(std::function<void()> markDone) {
    markDone_ = std::move(markDone);
    if (markDone_ && markDoneButton_ == nullptr) {
        markDoneButton_ = new MarkDoneButton(this);
        connect(markDoneButton_, &QAbstractButton::clicked, this, [this] {
            // Reads markDone_ at the time of the click, so the latest function runs.
            if (markDone_) markDone_();
        });
        headerRow_->addWidget(markDoneButton_, 0, Qt::AlignTop);
    } else if (!markDone_ && markDoneButton_ != nullptr) {
        delete markDoneButton_;
        markDoneButton_ = nullptr;
    }
}

void TaskCardView::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    update();
}

// Shows, updates or hides the collective part of the card. Without a presentation the widgets are
// hidden but kept for the next call. With one, the texts, tones and enabled state are set on every
// call, even when the presentation is unchanged, because the creator line and `actionEnabled` are
// separate arguments that can change alone.
void TaskCardView::setCollective(const std::optional<CollectiveTaskCardPresentation>& presentation,
                                     const std::optional<std::string>& creatorLine, bool actionEnabled) {
    // Taken before the assignment, which would make the two equal.
    const bool lookChanged = presentation != collective_;
    collective_ = presentation;
    if (!presentation) {
        if (collectiveRow_ != nullptr) collectiveRow_->hide();
        if (creatorLine_ != nullptr) creatorLine_->hide();
        if (lookChanged) update();
        return;
    }
    if (collectiveRow_ == nullptr) {
        // Built on first use: most cards never sit on a collective board.
        chip_ = new CollectiveCapsule(8, 4);
        chip_->setObjectName("collectiveChip");
        chip_->setFocusPolicy(Qt::NoFocus);
        // Presses on the chip go through to the card, so it can be clicked and dragged there too.
        chip_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A holder's name told apart by her address is long: cut within the chip, so that
        // neither the card nor the action beside it is pushed out of the lane.
        chip_->setElides(true);
        actionButton_ = new CollectiveCapsule(9, 5);
        actionButton_->setObjectName("collectiveActionButton");
        actionButton_->setCursor(Qt::PointingHandCursor);
        // The connection is made once and looks up the current action when clicked, so later
        // presentations need no new connection.
        connect(actionButton_, &QAbstractButton::clicked, this, [this] {
            if (collective_ && collective_->action) Q_EMIT collectiveActionRequested(*collective_->action);
        });
        // In a narrow lane the action takes a row of its own under the chip rather than
        // cutting either.
        collectiveRow_ = new StackingPairRow(chip_, actionButton_, 8, this);
        collectiveRow_->setObjectName("taskCardCollective");
        // The cast holds because the constructor installs a QVBoxLayout on the card; a different
        // layout there would break it.
        static_cast<QVBoxLayout*>(layout())->addWidget(collectiveRow_);
        creatorLine_ = new WrappingLabel(this);
        creatorLine_->setObjectName("taskCardCreatorLine");
        creatorLine_->setTextFormat(Qt::PlainText);
        creatorLine_->setFont(Theme::font(11));
        QPalette palette = creatorLine_->palette();
        palette.setColor(QPalette::WindowText, Theme::inkMeta());
        creatorLine_->setPalette(palette);
        static_cast<QVBoxLayout*>(layout())->addWidget(creatorLine_);
    }
    const QString label = qText(presentation->label);
    chip_->setText(label);
    chip_->setAccessibleName(label);
    // The chip's colours depend on whether there is an action, and which, not on its label.
    const auto chipTone = CollectiveCardBlockPresentation::chipTone(presentation->action);
    chip_->setTone(Theme::color(chipTone.text), Theme::color(chipTone.fill));
    chip_->updateGeometry();
    if (presentation->action) {
        const QString title = qText(CollectiveCardBlockPresentation::actionTitle(*presentation->action));
        actionButton_->setText(title);
        actionButton_->setAccessibleName(title);
        const auto tone = CollectiveCardBlockPresentation::actionTone(actionEnabled);
        actionButton_->setTone(Theme::color(tone.text), Theme::color(tone.fill));
        actionButton_->setEnabled(actionEnabled);
        actionButton_->setAccessibleDescription(qText(CollectiveCardBlockPresentation::actionHint(actionEnabled)));
        actionButton_->updateGeometry();
        actionButton_->show();
    } else {
        // A presentation without an action leaves only the chip in the row.
        actionButton_->hide();
    }
    collectiveRow_->show();
    creatorLine_->setText(creatorLine ? qText(*creatorLine) : QString());
    // No creator line hides the label, so a text from an earlier call does not linger.
    creatorLine_->setVisible(creatorLine.has_value());
    // The children repaint themselves; the card needs it only when the presentation changed, as
    // look() reads ownership from it.
    if (lookChanged) update();
}

void TaskCardView::setUnshared(bool unshared) {
    // Compares with what the mark shows now, where no mark yet counts as not shown. isHidden is
    // asked rather than isVisible, which is also false while a parent is hidden and would misread
    // a card on a hidden board.
    if (unshared == (unsharedMark_ != nullptr && !unsharedMark_->isHidden())) return;
    if (unshared && unsharedMark_ == nullptr) {
        unsharedMark_ = new QWidget(this);
        unsharedMark_->setObjectName("unsharedCardMark");
        unsharedMark_->setAccessibleName("Not shared with your team yet");
        auto* row = new QHBoxLayout(unsharedMark_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        const QColor meta = Theme::inkMeta();
        auto* symbol = new QLabel(unsharedMark_);
        symbol->setPixmap(Symbols::tinted("arrow.up.circle.dotted", 11, meta, devicePixelRatioF()));
        row->addWidget(symbol);
        auto* text = new QLabel("Not shared yet", unsharedMark_);
        text->setTextFormat(Qt::PlainText);
        text->setFont(Theme::font(11, QFont::Medium));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, meta);
        text->setPalette(palette);
        row->addWidget(text);
        row->addStretch(1);
    }
    if (unsharedMark_ != nullptr) unsharedMark_->setVisible(unshared);
    // Comes after setVisible, because applyMargins reads from the mark whether it needs room.
    applyMargins();
}

void TaskCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mark is not in the layout and has to be placed by hand after a resize. The title is
    // checked again because a new width changes how many lines it needs.
    placeUnsharedMark();
    showTitleTip();
}

void TaskCardView::showTitleTip() {
    // The tooltip is set only while the title is cut; a title shown whole gets an empty one.
    const QString tip = title_->isElided() ? PlainToolTip::text(title_->text()) : QString();
    // Setting a tooltip sends a change event even for the same text, so an equal one is skipped.
    if (tip != toolTip()) setToolTip(tip);
}

bool TaskCardView::event(QEvent* event) {
    // The title's lines are settled by the time the pointer rests on the card. The chip
    // takes no pointer events of its own (the card is dragged through it), so the card
    // shows the chip's whole text while the pointer rests on a cut chip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The chip's rectangle is mapped into the card's coordinates, because the help event's
        // position is relative to the card and the chip sits inside a nested row.
        if (chip_ != nullptr && chip_->isVisible() && chip_->isElided() &&
            QRect(chip_->mapTo(this, QPoint(0, 0)), chip_->size()).contains(help->pos())) {
            const QString tip = PlainToolTip::text(chip_->text());
            if (tip != toolTip()) setToolTip(tip);
        } else {
            showTitleTip();
        }
    }
    // The base class shows the tooltip, so the right text must be set before this call.
    return QWidget::event(event);
}

void TaskCardView::focusInEvent(QFocusEvent* event) {
    // A click focuses the card too, but only focus that came from the keyboard is drawn:
    // the pointer already shows where it is.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        keyboardFocus_ = event->reason() != Qt::MouseFocusReason;
    }
    update();
    QWidget::focusInEvent(event);
}

// keyboardFocus_ is left alone here; focusInEvent relies on it when the window becomes active
// again.
void TaskCardView::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TaskCardView::placeUnsharedMark() {
    if (unsharedMark_ == nullptr || unsharedMark_->isHidden()) return;
    const QRectF card = cardRect();
    // Moved in by 6 at the left and narrowed by the same 6, so the mark still ends at the card's
    // right edge.
    unsharedMark_->setGeometry(static_cast<int>(card.left()) + 6, static_cast<int>(card.bottom()) + unsharedMarkGap,
                               static_cast<int>(card.width()) - 6, unsharedMarkHeight);
}

// A presentation from setCollective decides alone whether a teammate owns the card; the item's own
// collective data counts only while no presentation is set.
CardLook TaskCardView::look() const {
    const bool teammate = (collective_ && collective_->isTeammateOwned()) ||
                          (!collective_ && item_.collective && item_.collective->isTeammateOwned());
    return CardLookPolicy::look(selected_, hovering_, teammate);
}

// The painted card without the room around it. The padding is inside this rectangle.
QRectF TaskCardView::cardRect() const { return QRectF(rect().marginsRemoved(shadowRoom_)); }

void TaskCardView::setGapBelow(int gap) {
    if (gap == gapBelow_) {
        return;
    }
    gapBelow_ = gap;
    applyMargins();
}

void TaskCardView::applyMargins() {
    // The gap between cards doubles as the room for the card's shadow; the unshared mark
    // takes its line between the card and that gap.
    const bool marked = unsharedMark_ != nullptr && !unsharedMark_->isHidden();
    // With a gap of 12 the room below is 12, or 12 + 4 + 16 = 32 while the mark shows.
    const int bottom = gapBelow_ + (marked ? unsharedMarkGap + unsharedMarkHeight : 0);
    // The same room needs no new layout.
    if (bottom == shadowRoom_.bottom()) return;
    // Must be set before placeUnsharedMark, which finds the card's lower edge through it.
    shadowRoom_.setBottom(bottom);
    const int padding = static_cast<int>(CardLookPolicy::padding);
    setContentsMargins(shadowRoom_ + QMargins(padding, padding, padding, padding));
    placeUnsharedMark();
}

void TaskCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CardLook cardLook = look();
    const QRectF area = cardRect();
    const double radius = CardLookPolicy::cornerRadius;
    // Painted from back to front: the shadow, the fill, the stripes, the border, and the focus
    // ring last so that nothing covers it.
    ShellChrome::paintShadow(painter, area, radius, cardLook.shadowOpacity, cardLook.shadowRadius,
                             cardLook.shadowOffsetY);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, Theme::color(cardLook.fill));
    if (cardLook.striped) {
        painter.save();
        // The clip keeps the stripes inside the rounded corners; the restore below lifts it again,
        // or it would cut off the outer half of the border.
        painter.setClipPath(shape);
        QPen stripePen(Theme::whiteStroke(0.22), CardLookPolicy::stripeWidth, Qt::SolidLine, Qt::FlatCap,
                       Qt::MiterJoin);
        painter.setPen(stripePen);
        for (const auto& stripe :
             CardLookPolicy::stripes(BoardRect{area.x(), area.y(), area.width(), area.height()})) {
            painter.drawLine(QPointF(stripe.from.x, stripe.from.y), QPointF(stripe.to.x, stripe.to.y));
        }
        painter.restore();
    }
    painter.setPen(QPen(Theme::color(cardLook.border), 1));
    painter.drawPath(shape);
    if (showsFocusRing()) {
        // Inside the card's edge: the room around it is the shadow's, and the lane clips it.
        QPainterPath ring;
        // A 2.5-point pen on a path 1.5 in covers from 0.25 to 2.75 inside the edge. The radius
        // shrinks by the same 1.5 to run parallel to the corner.
        const QRectF inner = area.adjusted(1.5, 1.5, -1.5, -1.5);
        ring.addRoundedRect(inner, radius - 1.5, radius - 1.5);
        painter.setPen(QPen(Theme::color(DovedeColor::accent), 2.5));
        painter.drawPath(ring);
    }
}

void TaskCardView::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QWidget::enterEvent(event);
}

void TaskCardView::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TaskCardView::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class and do not select the card or prepare a drag.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    // A card that already has the keyboard's focus gets no new focus event from a click, so the
    // flag has to be cleared here as well.
    keyboardFocus_ = false;
    pressPosition_ = event->position().toPoint();
    // Sent on the press, not on the release, so the click is reported before a drag can begin.
    Q_EMIT clicked();
}

void TaskCardView::mouseMoveEvent(QMouseEvent* event) {
    // The button is tested as well as pressed_, so a move with the button already up starts no
    // drag.
    if (!pressed_ || !canDrag_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // A small slip of the hand is not a drag: with a start distance of 10, moving 6 across and 3
    // down makes 9 and is ignored.
    if ((event->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // One press starts one drag at most; further moves need a new press.
    pressed_ = false;
    auto* mime = new QMimeData();
    // The identifier alone, as UTF-8 plain text.
    mime->setData("text/plain;charset=utf-8", QByteArray::fromStdString(DragPayload::encode(item_.id)));
    // The same payload under the kit's own format as well as plain text, so a drop target can ask
    // for either.
    mime->setData(CardDragMime::format, QByteArray::fromStdString(DragPayload::encode(item_.id)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // The picture is of the whole widget, shadow room included, so the press position is valid in
    // it unchanged and the card stays under the pointer where it was gripped.
    drag->setHotSpot(pressPosition_);
    beginDrag();
    // Returns only when the drag is over. The drop is handled meanwhile and may call retire() on
    // this very card.
    drag->exec(Qt::MoveAction);
    endDrag();
}

void TaskCardView::endDrag() {
    dragging_ = false;
    // Carries out the deletion that retire() put off. deleteLater waits for the event loop, so
    // mouseMoveEvent still returns on a live object.
    if (retired_) deleteLater();
}

// Use this instead of deleting a card that may be in a drag: it vanishes at once, but while
// dragging_ is set the object stays, since the QDrag is its child and mouseMoveEvent is still
// running. endDrag then deletes it.
void TaskCardView::retire() {
    retired_ = true;
    hide();
    if (!dragging_) deleteLater();
}

void TaskCardView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click here and not to mousePressEvent, so `clicked` is
    // emitted once, for the first press, and then `doubleClicked`.
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked();
    }
}

}  // namespace dovede::app
