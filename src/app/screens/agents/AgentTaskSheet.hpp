#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include <optional>

#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/support/time/Instant.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede {
class ZonedCalendar;
}

namespace dovede::app {

class AgentTaskDetailView;

// One agent task's detail, larger, in a window-modal sheet over the board: the eyebrow and
// "Close" (Escape too) above the detail, or "This task is no longer available." when the
// task can no longer be shown. The board hands it each new expansion while it is open.
class AgentTaskSheet : public KitSheet {
    Q_OBJECT

public:
    AgentTaskSheet(AgentTaskDetailView* detail, QWidget* parent = nullptr);

    void showExpansion(const std::optional<AgentTaskExpansionDisplay>& expansion, Instant asOf, const ZonedCalendar& calendar);
    AgentTaskDetailView* detail() const { return detail_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* goneLabel() const { return gone_; }

private:
    QVBoxLayout* layout_;
    QWidget* eyebrow_ = nullptr;
    QPushButton* close_;
    AgentTaskDetailView* detail_;
    QLabel* gone_;
    std::optional<std::optional<AgentStateDisplay>> shownState_;
};

}  // namespace dovede::app
