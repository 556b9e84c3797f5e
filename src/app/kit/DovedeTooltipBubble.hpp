#pragma once

#include <QString>
#include <QWidget>

#include "app/kit/EasedAmount.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The dark rounded label that hover tooltips show: plain text on one line, never wrapped
// or cut. Its host places it and decides when it shows; it comes in and goes out by
// growing from slightly smaller while fading, eased over the host's time.
class DovedeTooltipBubble : public QWidget {
    Q_OBJECT

public:
    // The size the bubble grows from as it comes in, and shrinks to as it goes.
    static constexpr double insertionScale = 0.96;

    DovedeTooltipBubble(double transitionSeconds, QWidget* parent = nullptr);

    // Gives every platform tooltip of the process the bubble's look (its dark fill, light
    // text and font), so the application has one tooltip style.
    static void styleApplicationTooltips();
    // The bubble's fill and text colours.
    static QColor fillColor();
    static QColor textColor();

    // With a scheduler, coming and going ease on it; without one (reduced motion) the
    // bubble appears and disappears at once.
    void setScheduler(Scheduler* scheduler) { presence_.setScheduler(scheduler); }

    void setText(const QString& text);
    QString text() const { return text_; }

    // Shows or removes the bubble with its transition; it stays on screen until fully gone.
    void setPresented(bool presented);
    bool isPresented() const { return presented_; }
    // How far the bubble has come in, 0 (gone) to 1 (fully shown).
    double presence() const { return presence_.value(); }

    // The label's own rectangle inside the widget, which also leaves room for the shadow.
    QRect bodyRect() const;
    // Moves the widget so the label's right edge and top are at `point` (parent coordinates).
    void placeBodyTopRight(QPoint point);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void presenceChanged();
    QSize bodySize() const;

    QString text_;
    bool presented_ = false;
    EasedAmount presence_;
};

}  // namespace dovede::app
