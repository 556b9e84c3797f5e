#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "core/models/BoardColumnProjection.hpp"
#include "core/models/CollectiveTaskCardAction.hpp"
#include "core/models/DropItem.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkLane.hpp"

class QScrollArea;

namespace dovede {
class ClearSequenceRunner;
class WorkspaceStore;
}

namespace dovede::app {

class BoardColumnHeader;
class CollectiveCapsule;
class DoneClearConfettiOverlay;
class DovedeTooltipBubble;
class TaskCardView;
class StoreBridge;

// The board display of the Tasks section: Backlog, In Progress and Done side by side in
// a horizontally scrolling row, each a panel with its header and a vertically scrolling
// list of cards. One card widget per task is kept and updated in place as the store
// changes; a drop on a lane moves the task through the store.
class TaskBoardView : public QWidget {
    Q_OBJECT

public:
    explicit TaskBoardView(WorkspaceStore& store, QWidget* parent = nullptr);
    ~TaskBoardView() override;

    // The user's celebration preference, read when a clear starts, so that a change in
    // the settings counts at once; and the desktop's reduce-motion setting.
    void setCelebrationPreference(std::function<bool()> enabled) { celebrationsEnabled_ = std::move(enabled); }
    void setCelebrationsEnabled(bool enabled) {
        celebrationsEnabled_ = [enabled] { return enabled; };
    }
    void setReduceMotion(bool reduceMotion);
    const ClearSequenceRunner& clearRunner() const { return *clearRunner_; }
    DoneClearConfettiOverlay* confettiOverlay() const { return overlay_; }

    void refresh();
    BoardColumnItemsView* columnItems(WorkLane lane) const;
    BoardColumnHeader* columnHeader(WorkLane lane) const;
    TaskCardView* card(const WorkItemID& itemID) const;
    std::size_t cardCount() const { return cards_.size(); }
    // Whether the user may delete this completed task from the Done lane.
    bool canDeleteCompletedTask(const WorkItemID& itemID) const;
    // The "N available" pill over the lanes, shown on a collective board only.
    CollectiveCapsule* availablePill() const { return availablePill_; }
    // The lane whose clear control the pointer is over; that lane shows "Clear completed
    // tasks" in the board's bubble.
    std::optional<WorkLane> clearTooltipLane() const { return clearTooltipLane_; }
    DovedeTooltipBubble* clearTooltip() const;

Q_SIGNALS:
    // A card was double-clicked: its task is to open in the full editor.
    void expandItemRequested(const dovede::WorkItemID& itemID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Lane {
        WorkLane lane;
        QWidget* panel;
        BoardColumnHeader* header;
        BoardColumnItemsView* items;
        std::vector<WorkItemID> shownActive;
        std::vector<WorkItemID> shownBlocked;
    };

    // How cards come and go in the lane now: the sweep of a clear in Done, any other
    // change of what the lanes show elsewhere; none with reduced motion.
    std::optional<BoardColumnItemsView::CardMotion> cardMotion(WorkLane lane) const;
    void handleDrop(WorkLane lane, std::span<const DropItem> items);
    void handleDeleteDrop(std::span<const DropItem> items);
    void layoutLanes();
    void showDeleteZone(Lane& lane, const BoardColumnProjection& column);
    void beginClearCompletedTasks();
    void showAvailablePill();
    void reportDoneFrames();
    void setClearTooltipLane(std::optional<WorkLane> lane);
    void placeClearTooltip();

    WorkspaceStore& store_;
    StoreBridge* bridge_;
    QScrollArea* scroll_;
    std::vector<Lane> lanes_;
    std::unordered_map<WorkItemID, TaskCardView*> cards_;
    int deleteZoneGap_ = 142;
    std::unique_ptr<ClearSequenceRunner> clearRunner_;
    DoneClearConfettiOverlay* overlay_ = nullptr;
    CollectiveCapsule* availablePill_ = nullptr;
    // Lives in the window, so it can reach above the lanes; the board deletes it.
    QPointer<DovedeTooltipBubble> clearTooltip_;
    std::optional<WorkLane> clearTooltipLane_;
    std::function<bool()> celebrationsEnabled_ = [] { return true; };
    bool reduceMotion_ = false;
};

}  // namespace dovede::app
