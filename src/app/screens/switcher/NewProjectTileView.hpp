#pragma once

#include <QAbstractButton>

#include "app/kit/EasedAmount.hpp"
#include "core/projections/projects/ProjectSwitcherCardLook.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The tile after the cards that opens the new-project form.
class NewProjectTileView : public QAbstractButton {
    Q_OBJECT

public:
    explicit NewProjectTileView(Scheduler* scheduler, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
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
    bool hovered_ = false;
    bool ringed_ = false;
    EasedAmount hover_;
};

}  // namespace dovede::app
