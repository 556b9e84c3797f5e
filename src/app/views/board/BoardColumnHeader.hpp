#pragma once

#include <QWidget>

#include "core/models/BoardColumnProjection.hpp"

class QLabel;

namespace dovede::app {

// The title row of a lane: its name in capitals and its number of cards.
class BoardColumnHeader : public QWidget {
    Q_OBJECT

public:
    explicit BoardColumnHeader(WorkLane lane, QWidget* parent = nullptr);

    void setColumn(const BoardColumnProjection& column);
    QLabel* titleLabel() const { return title_; }
    QLabel* countLabel() const { return count_; }

private:
    QLabel* title_;
    QLabel* count_;
};

}  // namespace dovede::app
