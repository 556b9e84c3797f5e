#pragma once

#include <QWidget>

#include "app/kit/EasedAmount.hpp"
#include "core/models/board/BoardColumnProjection.hpp"

class QLabel;
class QToolButton;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The title row of a lane: its name in capitals, in the Done lane the control that clears
// completed tasks, and its number of cards.
class BoardColumnHeader : public QWidget {
    Q_OBJECT

public:
    // The clear control eases between hidden and revealed over this long.
    static constexpr double revealSeconds = 0.12;

    explicit BoardColumnHeader(WorkLane lane, QWidget* parent = nullptr);

    // With a scheduler, the clear control eases in and out on it; without one (reduced
    // motion) it appears and disappears at once.
    void setScheduler(Scheduler* scheduler) { reveal_.setScheduler(scheduler); }

    void setColumn(const BoardColumnProjection& column);
    // Whether the user may clear, and whether a clear runs now (the control is then off).
    void setClearState(bool canClearCompleted, bool isClearingCompleted);
    // Leaves the count out, keeping its place, so the title row does not move.
    void setCountShown(bool shown);
    QLabel* titleLabel() const { return title_; }
    QLabel* countLabel() const { return count_; }
    QToolButton* clearButton() const { return clear_; }
    bool offersClearControl() const;
    bool revealsClearControl() const;
    // How far the clear control has gone towards revealed, 0 to 1.
    double revealAmount() const { return reveal_.value(); }

Q_SIGNALS:
    void clearCompletedRequested();
    // True only while the pointer is over the row and the clear control is offered.
    void clearHoverChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);
    void updateClearControl();
    void paintClearControl();

    WorkLane lane_;
    QLabel* title_;
    QToolButton* clear_;
    QLabel* count_;
    std::size_t cardCount_ = 0;
    bool canClearCompleted_ = false;
    bool isClearingCompleted_ = false;
    bool isHovered_ = false;
    bool isFocused_ = false;
    EasedAmount reveal_{revealSeconds, [this] { paintClearControl(); }};
};

}  // namespace dovede::app
