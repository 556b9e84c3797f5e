/*
 * Plays a card's picture in or out of its lane on the scheduler. The constructor starts an
 * animation that hands each progress value to frame, which sets the opacity and scale paintEvent
 * draws with. Progress 1, a direct call or cancel leads to finish, whose body runs once: it leaves
 * the layout, calls back and has the widget deleted later.
 */
#include "app/screens/tasks/board/CardTransitionGhost.hpp"

#include <QLayout>
#include <QPainter>

#include "app/kit/ScheduledAnimation.hpp"

namespace dovede::app {

CardTransitionGhost::CardTransitionGhost(QWidget* card, QPixmap picture, QSize size, Direction direction,
                                         Scheduler& scheduler, double seconds, std::function<void()> onFinished,
                                         QWidget* parent)
    : QWidget(parent), card_(card), picture_(std::move(picture)), direction_(direction), onFinished_(std::move(onFinished)) {
    setObjectName(direction == Direction::entering ? "cardEnteringGhost" : "cardLeavingGhost");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size);
    animation_ = std::make_unique<ScheduledAnimation>(
        scheduler, seconds, [this](double progress) { frame(progress); }, &ScheduledAnimation::easeInOut);
    animation_->start();
}

// Defined here because the header only forward-declares ScheduledAnimation, and the unique_ptr
// needs the full type to delete it.
CardTransitionGhost::~CardTransitionGhost() = default;

void CardTransitionGhost::frame(double progress) {
    const double shown = direction_ == Direction::entering ? progress : 1.0 - progress;
    opacity_ = shown;
    // Halfway in, shown is 0.5 and the scale is 0.98 + 0.02 * 0.5 = 0.99.
    scale_ = smallestScale + (1.0 - smallestScale) * shown;
    update();
    if (progress >= 1.0) finish();
}

void CardTransitionGhost::finish() {
    if (finished_) return;
    finished_ = true;
    animation_->stop();
    opacity_ = direction_ == Direction::entering ? 1.0 : 0.0;
    scale_ = direction_ == Direction::entering ? 1.0 : smallestScale;
    hide();
    // Out of the lane's layout at once, so the lane closes up now and counts no ghost.
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->layout() != nullptr) owner->layout()->removeWidget(this);
    if (onFinished_) onFinished_();
    // finish may be running inside animation_'s own callback, so this widget, which owns the
    // animation, must outlive the call.
    deleteLater();
}

void CardTransitionGhost::cancel() {
    // Cleared first, since finish calls whatever handler is still set.
    onFinished_ = {};
    finish();
}

void CardTransitionGhost::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0.0 || picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale_, scale_);
    painter.translate(-centre);
    painter.drawPixmap(QRectF(rect()), picture_, QRectF(picture_.rect()));
}

}  // namespace dovede::app
