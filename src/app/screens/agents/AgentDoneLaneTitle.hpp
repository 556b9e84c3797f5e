#pragma once

#include <QWidget>

#include <functional>

#include "app/kit/EasedAmount.hpp"

#include "core/models/agents/AgentBoardDisplay.hpp"

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// The Done lane's title row: the title, the window chip (how far back Done shows) and
// the count when the lane shows cards. The chip keeps its place but shows only while the
// pointer is over the row, the chip has the keyboard focus or a screen reader runs; it
// is drawn light whatever the desktop's look. A pick goes to `choose`; the chip shows the
// window the next lane display brings. Revealing the chip and hovering it fade over 0.12
// seconds on the given scheduler; without one (reduced motion) they jump. In a lane too
// narrow for the title, the chip and the count side by side, the chip stands under the title.
class AgentDoneLaneTitle : public QWidget {
    Q_OBJECT

public:
    using Choose = std::function<void(AgentDoneWindow)>;
    AgentDoneLaneTitle(Choose choose, QWidget* parent = nullptr);
    void setLane(const AgentDoneLaneDisplay& lane);

    QToolButton* chip() const { return chip_; }
    QMenu* chipMenu() const { return menu_; }
    QLabel* countLabel() const { return count_; }
    bool chipRevealed() const;
    // Whether the chip stands under the title, the row being too narrow for it beside.
    bool chipUnder() const;
    QSize minimumSizeHint() const override;
    void setScheduler(Scheduler* scheduler);
    // How far the chip stands revealed and hovered, each from 0 to 1, as drawn now.
    double revealAmount() const { return reveal_.value(); }
    double hoverAmount() const { return hover_.value(); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyleChip();
    void paintChip();
    // The width the title, the chip and the count need side by side.
    int oneRowWidth() const;
    void placeChip();

    Choose choose_;
    QLabel* title_;
    // The title row, and the row under it that holds the chip in a narrow lane.
    QHBoxLayout* row_;
    QHBoxLayout* under_;
    QToolButton* chip_;
    QMenu* menu_;
    QLabel* count_;
    AgentDoneLaneDisplay lane_;
    bool rowHovered_ = false;
    bool chipHovered_ = false;
    EasedAmount reveal_;
    EasedAmount hover_;
};

}  // namespace dovede::app
