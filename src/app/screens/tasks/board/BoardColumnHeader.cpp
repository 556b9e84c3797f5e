/*
 * Shows a lane's title and card count, and decides in two steps about the control that clears
 * completed tasks: whether it is offered, which gives it a place in the row, and whether it is
 * revealed, which makes it seen. Card count, clear state, hover and focus each land in a field and
 * then run updateClearControl(), which sets the button's state and sends reveal_ towards 0 or 1.
 * As that amount moves, its callback runs paintClearControl(). The rules themselves are asked of
 * BoardColumnHeaderPolicy.
 */
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/kit/keys/KeyboardRing.hpp"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/platform/Symbols.hpp"
#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/board/BoardColumnHeaderPolicy.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede::app {

namespace {

QLabel* laneText(const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text keeps Qt from reading a title with angle brackets as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, BoardLanePanel::ink());
    label->setPalette(palette);
    return label;
}

constexpr int clearControlSize = 22;

}  // namespace

BoardColumnHeader::BoardColumnHeader(WorkLane lane, QWidget* parent) : QWidget(parent), lane_(lane) {
    setObjectName(QString("boardColumnHeader.%1").arg(QString::fromUtf8(rawValue(lane).data(), rawValue(lane).size())));
    QFont titleFont = Theme::font(12.5, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    title_ = laneText(titleFont, this);
    title_->setObjectName("laneTitle");
    count_ = laneText(Theme::font(13, QFont::DemiBold), this);
    count_->setObjectName("laneCount");
    QSizePolicy countPolicy = count_->sizePolicy();
    // Keeps the count's room when setCountShown(false) hides it; otherwise the clear control would
    // slide to the row's edge.
    countPolicy.setRetainSizeWhenHidden(true);
    count_->setSizePolicy(countPolicy);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    // Every lane's header is as tall as the Done lane's clear control, so the three lists
    // start at the same height.
    setFixedHeight(clearControlSize);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    clear_ = new QToolButton(this);
    clear_->setObjectName("clearCompletedButton");
    clear_->setAutoRaise(true);
    clear_->setFixedSize(clearControlSize, clearControlSize);
    clear_->setIconSize(QSize(13, 13));
    // The text stays the control's help; the board shows it in its own bubble over the
    // lane, so the platform's tooltip is held back below.
    clear_->setToolTip("Clear completed tasks");
    clear_->setAccessibleName("Clear Done tasks");
    clear_->setFocusPolicy(Qt::StrongFocus);
    // The button's focus and tooltip events go to the button itself, so the header sees them only
    // through this filter.
    clear_->installEventFilter(this);
    KeyboardRing::attach(clear_, clearControlSize / 2.0);
    clear_->hide();
    connect(clear_, &QToolButton::clicked, this, [this] {
        // The offer and the running clear are tested again at the click. The signal is only a
        // request: nothing changes here until setColumn() or setClearState() brings the outcome.
        if (offersClearControl() && !isClearingCompleted_) Q_EMIT clearCompletedRequested();
    });
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    row->addWidget(count_, 0, Qt::AlignVCenter);
}

bool BoardColumnHeader::offersClearControl() const {
    // Worked out afresh at each call, so the answer cannot lag behind the count or the permission.
    return BoardColumnHeaderPolicy::offersClearControl(lane_, canClearCompleted_, cardCount_);
}

bool BoardColumnHeader::revealsClearControl() const {
    return BoardColumnHeaderPolicy::revealsClearControl(offersClearControl(), isHovered_, isFocused_);
}

void BoardColumnHeader::setClearState(bool canClearCompleted, bool isClearingCompleted) {
    canClearCompleted_ = canClearCompleted;
    isClearingCompleted_ = isClearingCompleted;
    updateClearControl();
}

void BoardColumnHeader::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

// Qt sends no leave event when the pointer moves from the row onto a child, so going to the clear
// button keeps it revealed.
void BoardColumnHeader::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

bool BoardColumnHeader::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event before the button can open the platform's tooltip. Focus
    // events are only noted below and still reach the button.
    if (watched == clear_ && event->type() == QEvent::ToolTip) return true;
    if (watched == clear_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        isFocused_ = event->type() == QEvent::FocusIn;
        updateClearControl();
    }
    return QWidget::eventFilter(watched, event);
}

void BoardColumnHeader::setHovered(bool hovered) {
    // The field is set first, so the repaint and the report below both speak of the new hover
    // state.
    isHovered_ = hovered;
    updateClearControl();
    Q_EMIT clearHoverChanged(BoardColumnHeaderPolicy::clearHoverReport(offersClearControl(), isHovered_));
}

void BoardColumnHeader::updateClearControl() {
    const bool offered = offersClearControl();
    // Visibility follows the offer, not the reveal: a transparent button can still be reached with
    // Tab, and that focus is what reveals it without a pointer.
    clear_->setVisible(offered);
    clear_->setEnabled(!isClearingCompleted_);
    // Asked after the two calls above, because hiding or disabling a focused button can take its
    // focus away, and the event filter then changes isFocused_.
    reveal_.moveTowards(revealsClearControl() ? 1.0 : 0.0);
    paintClearControl();
}

void BoardColumnHeader::paintClearControl() {
    // Hidden, the control keeps its place in the row but draws nothing; in between, its
    // symbol and wash fade together.
    const double amount = reveal_.value();
    if (amount <= 0.0) {
        clear_->setIcon(QIcon(Symbols::tinted("trash", 13, QColor(Qt::transparent), devicePixelRatioF())));
        clear_->setStyleSheet("QToolButton { border: none; background: transparent; }");
        return;
    }
    QColor tint = Theme::color(DovedeColor::critical);
    // The amount scales the colour's own alpha instead of replacing it: a wash of alpha 0.12 at
    // amount 0.5 is drawn at 0.06, and at 1.0 it has its full 0.12.
    tint.setAlphaF(static_cast<float>(tint.alphaF() * amount));
    QColor wash = Theme::color(DovedeColor::criticalWash);
    wash.setAlphaF(static_cast<float>(wash.alphaF() * amount));
    clear_->setIcon(QIcon(Symbols::tinted("trash", 13, tint, devicePixelRatioF())));
    clear_->setStyleSheet(QString("QToolButton { border: none; border-radius: 7px; background: %1; }")
                              .arg(wash.name(QColor::HexArgb)));
}

// Only the visibility changes; setColumn() goes on updating the text, so the count is current when
// shown again.
void BoardColumnHeader::setCountShown(bool shown) { count_->setVisible(shown); }

void BoardColumnHeader::setColumn(const BoardColumnProjection& column) {
    title_->setText(QString::fromStdString(BoardColumnHeaderPolicy::displayedTitle(column.title)));
    const auto count = BoardColumnPolicy::cardCount(column);
    // Must be stored before updateClearControl(), since the offer depends on it.
    cardCount_ = count;
    count_->setText(QString::number(count));
    updateClearControl();
    // Uses the column's own title, not the displayed form: a column titled "Done" with 3 cards is
    // announced as "Done, 3".
    setAccessibleName(QString("%1, %2").arg(QString::fromStdString(column.title)).arg(count));
}

}  // namespace dovede::app
