#pragma once

#include <QAbstractButton>

#include "core/models/WorkLane.hpp"

namespace dovede::app {

// The full-width "Task" button at the foot of the Backlog and In Progress lanes; hovered,
// it takes the accent on an accent wash.
class ColumnCreateTaskButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColumnCreateTaskButton(WorkLane lane, QWidget* parent = nullptr);

    bool hovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering_ = false;
};

}  // namespace dovede::app
