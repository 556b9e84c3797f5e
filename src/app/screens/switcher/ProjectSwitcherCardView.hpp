#pragma once

#include <QAbstractButton>

#include "app/kit/EasedAmount.hpp"
#include "core/models/projects/ProjectSwitcherCard.hpp"
#include "core/projections/projects/ProjectSwitcherCardLook.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// One project's card in the project switcher: its name (at most two lines), detail line
// and mode label at the bottom, in the look of its state. Its shadow is the row's to
// paint (it reaches past the card). Takes no keyboard focus: the overlay holds the keys.
class ProjectSwitcherCardView : public QAbstractButton {
    Q_OBJECT

public:
    explicit ProjectSwitcherCardView(Scheduler* scheduler, QWidget* parent = nullptr);

    // Repaints only when the card changed.
    void setCard(const ProjectSwitcherCard& card);
    const ProjectSwitcherCard& card() const { return card_; }
    bool isHovered() const { return hovered_; }
    // The look now, the hover eased between its two ends.
    ProjectSwitcherCardLook look() const;

    QSize sizeHint() const override;

    // The ring of the keyboard's place in the row; repaints only when it changes.
    void setKeyboardRing(bool ringed);
    bool hasKeyboardRing() const { return ringed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ProjectSwitcherCard card_;
    bool hovered_ = false;
    bool ringed_ = false;
    EasedAmount hover_;
};

}  // namespace dovede::app
