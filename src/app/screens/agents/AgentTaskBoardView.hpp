#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/kit/notices/StoreErrorNotice.hpp"
#include "app/screens/agents/AgentBoardStores.hpp"
#include "app/screens/agents/AgentTaskDetailView.hpp"
#include "app/screens/agents/AgentTaskSheet.hpp"
#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace dovede {
class Scheduler;
class ZonedCalendar;
}

namespace dovede::app {

class AgentControlStates;
class AgentDoneLaneTitle;
class AgentLaneTitle;
class AgentLaneView;
class RoundedPanel;
class StoreBridge;

// The Agents surface of the Tasks section: placeholder lanes while agent work loads, a
// state panel when the board cannot be shown, or the ready board (an optional stale
// banner over the Backlog, In Progress and Done lanes, and the selected task's detail
// column beside them). It keeps no board state: it reads the store's memoised display on
// every change and sends every choice to the store. Its own state is the task whose
// expanded sheet is open.
class AgentTaskBoardView : public QWidget {
    Q_OBJECT

public:
    AgentTaskBoardView(const AgentBoardStores& stores, AgentTaskDetailView::AttachmentRowFactory attachmentRow,
                       AgentTaskDetailView::LinkOpener openLink, QWidget* parent = nullptr);
    ~AgentTaskBoardView() override;

    void refresh();
    // The scheduler the board's small fades run on; none (reduced motion) makes them jump.
    void setMotionScheduler(Scheduler* scheduler);

    // What is shown: "loading", "state" or "ready".
    QString form() const;
    QWidget* loadingPage() const { return loading_; }
    QWidget* statePanel() const { return statePanel_; }
    QLabel* staleBanner() const { return banner_; }
    // The line that says the store's last refusal; hidden while there is none.
    StoreErrorNotice* notice() const { return notice_; }
    AgentLaneView* lane(int index) const { return lanes_.at(static_cast<std::size_t>(index)); }
    AgentDoneLaneTitle* doneTitle() const { return doneTitle_; }
    // The detail column, while a selected task is shown.
    QWidget* detailColumn() const { return column_; }
    AgentTaskDetailView* columnDetail() const { return columnDetail_; }
    AgentTaskSheet* sheet() const { return sheet_; }
    const std::optional<WorkItemID>& expandedID() const { return expandedID_; }
    AgentControlStates& controlStates() const { return *states_; }
    // How many times the surface laid out a new display (a notification with nothing new
    // lays out nothing).
    std::int64_t renders() const { return renders_; }

    void expand(const WorkItemID& id);
    void closeExpanded();

private:
    void render(bool force);
    void renderReady(const AgentBoardDisplay& display, const AgentReadyBoardDisplay& ready);
    void renderColumn(const AgentBoardDisplay& display, const AgentReadyBoardDisplay& ready);
    void renderSheet(const AgentBoardDisplay& display);
    AgentTaskDetailView* makeDetail();
    const ZonedCalendar& calendar(const AgentBoardDisplay& display);

    AgentBoardStores stores_;
    AgentTaskDetailView::AttachmentRowFactory attachmentRow_;
    AgentTaskDetailView::LinkOpener openLink_;
    StoreBridge* bridge_;
    AgentControlStates* states_;
    StoreErrorNotice* notice_ = nullptr;
    QStackedWidget* pages_;
    QWidget* loading_;
    QWidget* stateHolder_;
    QWidget* statePanel_ = nullptr;
    QWidget* ready_;
    QLabel* banner_;
    QScrollArea* lanesScroll_;
    std::vector<AgentLaneView*> lanes_;
    std::vector<AgentLaneView*> loadingLanes_;
    AgentLaneTitle* backlogTitle_;
    AgentLaneTitle* progressTitle_;
    AgentDoneLaneTitle* doneTitle_;
    QWidget* column_ = nullptr;
    RoundedPanel* columnPanel_ = nullptr;
    QWidget* columnEyebrow_ = nullptr;
    AgentTaskDetailView* columnDetail_ = nullptr;
    QPointer<AgentTaskSheet> sheet_;

    std::optional<WorkItemID> expandedID_;
    std::optional<WorkItemID> lastSelected_;
    std::optional<ProjectID> lastProject_;
    std::optional<std::optional<AgentStateDisplay>> columnState_;
    // Tells the shown ages again at their next change.
    void scheduleRetelling();
    void retell();
    TimerHandle retelling_;
    std::int64_t seenBuild_ = -1;
    std::int64_t renders_ = 0;
    bool shownOnce_ = false;
    std::unique_ptr<ZonedCalendar> calendar_;
    TimeZone calendarZone_;
    std::string calendarLocale_;
};

}  // namespace dovede::app
