/*
 * Shows the chosen lane on a label and offers the lanes in a menu attached to it. Both are written
 * by rebuild() from the two stored values, so a setter or a choice changes the value first and
 * rebuilds after.
 */
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"

#include <QMenu>
#include <QVBoxLayout>

#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "core/projections/board/WorkLaneMenuPresentation.hpp"

namespace dovede::app {

WorkLaneMenu::WorkLaneMenu(WorkLane selection, std::vector<WorkLane> lanes, QWidget* parent)
    : QWidget(parent), selection_(selection), lanes_(std::move(lanes)) {
    setObjectName("workLaneMenu");
    setAccessibleName("Column");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    face_ = new VisibleMenuLabel(QString(), this);
    face_->setObjectName("workLaneMenuFace");
    menu_ = MenuChoiceLabel::attachMenu(face_, "workLaneMenuItems");
    layout->addWidget(face_);
    rebuild();
}

void WorkLaneMenu::setSelection(WorkLane selection) {
    if (selection_ == selection) return;
    selection_ = selection;
    rebuild();
}

void WorkLaneMenu::setLanes(std::vector<WorkLane> lanes) {
    if (lanes_ == lanes) return;
    lanes_ = std::move(lanes);
    rebuild();
}

void WorkLaneMenu::rebuild() {
    face_->setTitle(QString::fromStdString(WorkLaneMenuPresentation::faceTitle(selection_)));
    // The old items go with their connections, so a rebuild does not leave a lane connected twice.
    menu_->clear();
    for (const WorkLaneMenuItem& item : WorkLaneMenuPresentation::items(selection_, lanes_)) {
        QAction* action = menu_->addAction(QString());
        action->setObjectName(QString("workLane.%1").arg(QString::fromUtf8(id(item.lane).data())));
        MenuChoiceLabel::apply(action, QString::fromStdString(item.title), item.isSelected);
        // The item is only good inside the loop, while the lambda runs later and needs its own
        // copy.
        const WorkLane lane = item.lane;
        connect(action, &QAction::triggered, this, [this, lane] {
            // The value and the face change before the signal goes out. A listener reading
            // selection() gets the new lane, and one that calls setSelection() with it returns at
            // the comparison.
            selection_ = lane;
            rebuild();
            Q_EMIT selectionChosen(lane);
        });
    }
}

}  // namespace dovede::app
