#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QProgressBar;

namespace dovede::app {

// A lane's title row on the Agents board: its title and, on the ready board, its number
// of cards; while the board loads, a small busy indicator where the count would be. Read
// as one element: the title and the count.
class AgentLaneTitle : public QWidget {
    Q_OBJECT

public:
    AgentLaneTitle(const std::string& title, std::optional<std::int64_t> count, QWidget* parent = nullptr);
    void setLane(const std::string& title, std::optional<std::int64_t> count);

    QLabel* titleLabel() const { return title_; }
    QLabel* countLabel() const { return count_; }
    QProgressBar* busyIndicator() const { return busy_; }

private:
    QLabel* title_;
    QLabel* count_;
    QProgressBar* busy_;
};

}  // namespace dovede::app
