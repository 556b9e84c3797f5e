#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "core/models/board/CardSignal.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class ScheduledAnimation;

// One card signal as a small tinted symbol, with its detail beside it; while the pointer
// is over it, it widens into a pill of the tone's wash showing the label. The widening
// eases out over 0.18 s on the scheduler, unless there is none or motion is reduced.
class SignalGlyphView : public QWidget {
    Q_OBJECT

public:
    explicit SignalGlyphView(CardSignal signal, Scheduler* scheduler = nullptr, bool reduceMotion = false,
                             QWidget* parent = nullptr);
    ~SignalGlyphView() override;

    const CardSignal& signal() const { return signal_; }
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);
    // The text drawn after the symbol: the label while hovering, else the detail, if any.
    QString shownText() const;
    int horizontalPadding() const { return hovering_ ? 10 : 5; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize sizeFor(bool hovering) const;
    QFont textFont() const;

    CardSignal signal_;
    // The label and the detail as drawn: their starts, bounded once (a reason can be a page).
    QString label_;
    QString detail_;
    bool hovering_ = false;
    // 0 at rest, 1 fully hovered; drives the size and the wash while animating.
    double hoverAmount_ = 0;
    std::unique_ptr<ScheduledAnimation> animation_;
    double animationFrom_ = 0;
};

}  // namespace dovede::app
