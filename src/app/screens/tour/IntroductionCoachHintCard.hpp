#pragma once

#include <QWidget>

#include <functional>

#include "app/screens/tour/TourCardChrome.hpp"
#include "core/models/introduction/IntroductionCoachStep.hpp"

class QLabel;
class QPushButton;
class QToolButton;

namespace dovede::app {

// The compact dark card beside the highlighted control for an ordinary coach step: its
// heading and detail, the main button when the step has one, "Back" (or "Leave the tour"
// for a step without a back action) and the close button that hides the guide. It only
// reports the choice; the host decides what it does.
class IntroductionCoachHintCard : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> primary;
        std::function<void()> back;
        std::function<void()> skip;
        std::function<void()> dismiss;
    };

    // The shadow the card casts on the scrim under it.
    static constexpr TourCardChrome::Shadow shadow{20, 0.3, 26, 14};
    static constexpr int cardWidth = 360;

    IntroductionCoachHintCard(const IntroductionCoachStep& step, Actions actions, QWidget* parent = nullptr);

    QLabel* heading() const { return heading_; }
    QLabel* detail() const { return detail_; }
    // None when the step has no main button.
    QPushButton* primaryButton() const { return primary_; }
    // "Back" or "Leave the tour".
    QPushButton* secondaryButton() const { return secondary_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Actions actions_;
    QLabel* heading_;
    QLabel* detail_;
    QPushButton* primary_ = nullptr;
    QPushButton* secondary_;
    QToolButton* close_;
};

}  // namespace dovede::app
