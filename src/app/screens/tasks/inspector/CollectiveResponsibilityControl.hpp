#pragma once

#include <QWidget>

#include <optional>

#include "core/models/board/CollectiveResponsibilityControlContent.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

// The take and release row of a task on a collective board: who holds the task, and the
// one action the viewer may take on it. Absent when there is nothing to show.
class CollectiveResponsibilityControl : public QWidget {
    Q_OBJECT
public:
    explicit CollectiveResponsibilityControl(QWidget* parent = nullptr);
    void setContent(const std::optional<CollectiveResponsibilityControlContent>& content);
    QLabel* chip() const { return chip_; }
    QPushButton* actionButton() const { return action_; }

Q_SIGNALS:
    void actionRequested(dovede::CollectiveTaskCardAction action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<CollectiveResponsibilityControlContent> content_;
    QLabel* chip_;
    QPushButton* action_;
};

}  // namespace dovede::app
