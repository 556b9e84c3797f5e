#pragma once

#include <QAbstractButton>

#include "app/kit/EasedAmount.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The full-width "Task" button at the foot of the Backlog and In Progress lanes; hovered,
// it takes the accent on an accent wash.
class ColumnCreateTaskButton : public QAbstractButton {
    Q_OBJECT

public:
    // The look eases between rest and hovered over this long.
    static constexpr double hoverSeconds = 0.12;

    explicit ColumnCreateTaskButton(WorkLane lane, QWidget* parent = nullptr);

    // With a scheduler, hovering eases in and out on it; without one (reduced motion) the
    // look changes at once.
    void setScheduler(Scheduler* scheduler) { hover_.setScheduler(scheduler); }

    bool hovering() const { return hovering_; }
    // How far the look has gone towards hovered, 0 to 1.
    double hoverAmount() const { return hover_.value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    bool hovering_ = false;
    EasedAmount hover_{hoverSeconds, [this] { update(); }};
};

}  // namespace dovede::app
