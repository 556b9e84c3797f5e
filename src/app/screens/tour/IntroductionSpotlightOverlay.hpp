#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/models/introduction/IntroductionCoachStep.hpp"
#include "core/models/introduction/IntroductionCoachStyle.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class EasedAmount;

// The tour over the window's content: a dark scrim with a rounded cut-out around the
// control the step talks about, a ring around the cut-out, and the step's card beside it.
//
// The scrim is painted with an odd-even path (the whole area and the cut-out) and is
// masked to the dimmed part: a click in the cut-out reaches the highlighted control, a
// click on the dimmed area does nothing. The card is a sibling widget above the scrim, so
// it keeps its own clicks. The overlay follows its target as it moves or resizes (also
// when a scroll area scrolls it) and the host as it resizes. It fades in and out, and a
// new step moves the ring and the card, on the injected scheduler; without one (reduced
// motion) every change is at once. Escape leaves the tour on the welcome card and hides
// the guide otherwise. The keyboard is the card's (it takes it as it shows), the target's,
// or a layer's over the coach: a control dimmed under the scrim never keeps it.
class IntroductionSpotlightOverlay : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> primary;
        std::function<void()> back;
        std::function<void()> skip;
        std::function<void()> dismiss;
    };

    IntroductionSpotlightOverlay(QWidget* host, Scheduler* scheduler, Actions actions);
    ~IntroductionSpotlightOverlay() override;

    // Shows the step with its card; the card is built again only for another step.
    void showStep(const IntroductionCoachStep& step, const IntroductionCoachStyle& style);
    // The widget the step points at; none: no cut-out, the card centred.
    void setTarget(QWidget* target);
    // Fades out and deletes itself with its card; from now on it answers nothing.
    void leave();

    // What the overlay shows, in the host's coordinates, for the host and tests.
    std::optional<QRectF> spotlight() const { return spotlight_; }
    QWidget* card() const { return card_; }
    QWidget* target() const { return target_; }
    double presence() const;
    const std::optional<IntroductionCoachStep>& step() const { return step_; }

Q_SIGNALS:
    // The fade out ended: nothing of the overlay or its card is on screen any more.
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Computes the cut-out and the card's place; `animated` moves them there over the fade.
    void place(bool animated);
    void applyMotion(double amount);
    void watchTarget(bool watch);
    // Whether the keyboard is in a layer over the coach (raised above it in the content,
    // or laid over the window): Escape is then that layer's.
    bool keyboardInLayerAbove() const;
    bool inLayerAbove(const QWidget* focus) const;
    // Whether `focus` is a control of the covered content that the scrim dims: neither the
    // card, the target, nor a layer over the coach.
    bool keyboardUnderScrim(const QWidget* focus) const;
    // The card's main button takes the keyboard, or the card without one.
    void giveCardTheKeyboard();
    // Brings the keyboard to the card when it lands under the scrim.
    void keepKeyboard(QWidget* now);
    // Gives the card the keyboard once the step is in place, unless it is somewhere it may be.
    void keyboardToCard();
    // Scrolls the panes that hold the target until it shows.
    void bringTargetIntoView();
    // The target's shown part, in the host's coordinates; none while it is hidden.
    std::optional<QRectF> targetFrame() const;

    QPointer<QWidget> host_;
    Scheduler* scheduler_;
    Actions actions_;
    std::optional<IntroductionCoachStep> step_;
    bool welcome_ = false;
    bool gone_ = false;
    QPointer<QWidget> card_;
    QPointer<QWidget> target_;
    std::optional<QRectF> spotlight_;
    // Where the ring and the card are drawn while they move to the placement's.
    std::optional<QRectF> shownSpotlight_;
    QPointF shownCardOrigin_;
    std::optional<QRectF> fromSpotlight_;
    QPointF fromCardOrigin_;
    QPointF cardOrigin_;
    std::unique_ptr<EasedAmount> presence_;
    std::unique_ptr<EasedAmount> motion_;
    bool placedBefore_ = false;
    bool leaving_ = false;
};

}  // namespace dovede::app
