#pragma once

#include <QWidget>

#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// An indeterminate progress spinner: a ring of twelve spokes whose brightest spoke moves on
// while the spinner is visible. It steps through the injected scheduler, so tests move it
// by hand and a hidden spinner keeps no timer.
class ProgressSpinner : public QWidget {
    Q_OBJECT

public:
    ProgressSpinner(Scheduler& scheduler, int diameter, QColor color, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {diameter_, diameter_}; }
    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();

    Scheduler& scheduler_;
    int diameter_;
    QColor color_;
    int phase_ = 0;
    TimerHandle timer_;
};

}  // namespace dovede::app
