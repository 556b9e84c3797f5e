/*
 * Draws a ring of fading spokes and turns it with a chain of scheduled steps. Showing starts the
 * chain, each step moves the phase and schedules the next, and hiding cancels the pending one.
 * Painting only reads the phase, so extra repaints don't speed it up.
 */
#include "app/kit/progress/ProgressSpinner.hpp"

#include <QPainter>
#include <QtMath>

#include "core/support/concurrency/Scheduler.hpp"

namespace dovede::app {

namespace {
constexpr int spokes = 12;
constexpr double stepSeconds = 1.0 / spokes;
}  // namespace

ProgressSpinner::ProgressSpinner(Scheduler& scheduler, int diameter, QColor color, QWidget* parent)
    : QWidget(parent), scheduler_(scheduler), diameter_(diameter), color_(color) {
    setObjectName("progressSpinner");
    setAccessibleName("Loading");
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressSpinner::setColor(QColor color) {
    color_ = color;
    update();
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_ = scheduler_.schedule(stepSeconds, [this] { step(); });
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    timer_.cancel();
    QWidget::hideEvent(event);
}

void ProgressSpinner::step() {
    // Wrapping keeps the phase within 0 to 11, so the age sum in paintEvent never goes negative.
    phase_ = (phase_ + 1) % spokes;
    update();
    timer_ = scheduler_.schedule(stepSeconds, [this] { step(); });
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = diameter_ / 2.0;
    const double width = std::max(1.5, diameter_ / 11.0);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    for (int index = 0; index < spokes; ++index) {
        // The spoke at the phase is the brightest; the ones behind it fade out.
        const int age = (phase_ - index + spokes) % spokes;
        QColor color = color_;
        // At phase 0, spoke 11 has age 1, and spoke 1 has age 11 and a quarter of the colour's own
        // alpha.
        color.setAlphaF(color_.alphaF() * (1.0 - 0.75 * age / (spokes - 1.0)));
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.save();
        painter.rotate(index * 360.0 / spokes);
        // The line stops half a pen width short because the round cap adds that much.
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius + width / 2));
        painter.restore();
    }
}

}  // namespace dovede::app
