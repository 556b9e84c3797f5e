#pragma once

#include <QWidget>

#include <vector>

#include "core/models/board/WorkLane.hpp"

class QMenu;

namespace dovede::app {

class VisibleMenuLabel;

// The composer's pop-up of the lane a new task starts in. Its face always names the
// chosen lane; its items are the lanes offered. Choosing an item reports it, also when
// it is the lane already chosen.
class WorkLaneMenu : public QWidget {
    Q_OBJECT
public:
    WorkLaneMenu(WorkLane selection, std::vector<WorkLane> lanes, QWidget* parent = nullptr);
    WorkLane selection() const { return selection_; }
    // The caller's values coming back; nothing is reported.
    void setSelection(WorkLane selection);
    void setLanes(std::vector<WorkLane> lanes);
    VisibleMenuLabel* face() const { return face_; }
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void selectionChosen(dovede::WorkLane lane);

private:
    void rebuild();

    WorkLane selection_;
    std::vector<WorkLane> lanes_;
    VisibleMenuLabel* face_;
    QMenu* menu_;
};

}  // namespace dovede::app
