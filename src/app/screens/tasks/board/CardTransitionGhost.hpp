#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class ScheduledAnimation;

// A card's picture standing in the card's place in its lane while the card comes in or
// goes: it fades and grows from 98 % to full size about its centre on the way in, and the
// reverse on the way out, easing in and out. Once done it hides (the lane closes up or
// shows the card itself), tells its owner and is deleted.
class CardTransitionGhost : public QWidget {
    Q_OBJECT

public:
    enum class Direction { entering, leaving };
    static constexpr double smallestScale = 0.98;

    CardTransitionGhost(QWidget* card, QPixmap picture, QSize size, Direction direction, Scheduler& scheduler,
                        double seconds, std::function<void()> onFinished, QWidget* parent = nullptr);
    ~CardTransitionGhost() override;

    Direction direction() const { return direction_; }
    double opacity() const { return opacity_; }
    double scale() const { return scale_; }
    bool isFinished() const { return finished_; }
    // The card pictured; gone once it is deleted.
    QWidget* card() const { return card_; }
    // Jumps to the end at once.
    void finish();
    // Goes at once without telling its owner (its card has left the lane meanwhile).
    void cancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frame(double progress);

    QPointer<QWidget> card_;
    QPixmap picture_;
    Direction direction_;
    std::function<void()> onFinished_;
    std::unique_ptr<ScheduledAnimation> animation_;
    double opacity_ = 1;
    double scale_ = 1;
    bool finished_ = false;
};

}  // namespace dovede::app
