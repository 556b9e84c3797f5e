#pragma once

#include <QWidget>

#include <functional>

#include "core/models/agents/AgentBoardDisplay.hpp"

class QLabel;
class QMenu;
class QToolButton;

namespace dovede::app {

// The Done lane's title row: the title, the window chip (how far back Done shows) and
// the count when the lane shows cards. The chip keeps its place but shows only while the
// pointer is over the row, the chip has the keyboard focus or a screen reader runs; it
// is drawn light whatever the desktop's look. A pick goes to `choose`; the chip shows the
// window the next lane display brings.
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

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyleChip();

    Choose choose_;
    QLabel* title_;
    QToolButton* chip_;
    QMenu* menu_;
    QLabel* count_;
    AgentDoneLaneDisplay lane_;
    bool rowHovered_ = false;
    bool chipHovered_ = false;
};

}  // namespace dovede::app
