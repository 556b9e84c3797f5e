#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/board/DropItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "app/screens/tasks/board/TaskBoardStores.hpp"

class QKeyEvent;
class QKeySequence;
class QMenu;
class QScrollArea;

namespace dovede {
class ClearSequenceRunner;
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
// list of cards. Only the stretch of each lane near its view has card widgets: a card is
// built as it comes near the view and its widget goes back to a pool as it leaves, to
// show another task later; while a task's card is shown it keeps its widget, updated in
// place as the store changes. A drop on a lane moves the task through the store.
class TaskBoardView : public QWidget {
    Q_OBJECT

public:
    explicit TaskBoardView(const TaskBoardStores& stores, QWidget* parent = nullptr);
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
    // Gives the task's card the keyboard, with its ring, scrolling its lane to it (a task
    // just created).
    void focusTask(const WorkItemID& itemID) { focusCard(itemID); }
    // The card of a task in a lane's built stretch; none for a task out of it.
    TaskCardView* card(const WorkItemID& itemID) const;
    // The card widgets that exist now, pooled ones not counted.
    std::size_t cardCount() const { return cards_.size(); }
    // How far beyond its view, above and below, a lane keeps its cards built.
    static constexpr int builtMargin = 240;
    // Whether the user may delete this completed task from the Done lane.
    bool canDeleteCompletedTask(const WorkItemID& itemID) const;
    // The "N available" pill over the lanes, shown on a collective board only.
    CollectiveCapsule* availablePill() const { return availablePill_; }
    // The lane whose clear control the pointer is over; that lane shows "Clear completed
    // tasks" in the board's bubble.
    std::optional<WorkLane> clearTooltipLane() const { return clearTooltipLane_; }
    DovedeTooltipBubble* clearTooltip() const;

    // The keys that move the focused card to the lane before or after it, as a drop there
    // would; named in the card's menu.
    static QKeySequence moveToPreviousLaneKey();
    static QKeySequence moveToNextLaneKey();
    // The card's menu, as the context menu key or a right click opens it; kept until the
    // next one opens.
    QMenu* cardMenu() const;

Q_SIGNALS:
    // A card was double-clicked: its task is to open in the full editor.
    void expandItemRequested(const dovede::WorkItemID& itemID);
    // Return on a card: its task, selected, is to be worked on in the inspector.
    void openItemRequested(const dovede::WorkItemID& itemID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A lane's view that changes size builds the cards now near it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Lane {
        WorkLane lane;
        QWidget* panel;
        BoardColumnHeader* header;
        QScrollArea* scroll;
        BoardColumnItemsView* items;
        // Every card of the lane as last projected, and their tasks.
        BoardColumnProjection shown;
        std::vector<WorkItemID> shownActive;
        std::vector<WorkItemID> shownBlocked;
        // The widgets of the built stretch of each group, as the lane holds them now.
        std::vector<TaskCardView*> placedActive;
        std::vector<TaskCardView*> placedBlocked;
        BoardColumnItemsView::Stretch placedStretch;
    };
    // What every card of one refresh is shown with, kept for the cards scrolling in later.
    struct CardContext {
        std::optional<WorkItemID> selected;
        std::unordered_set<WorkItemID> contextOnly;
        bool collectiveBoard = false;
        bool actionEnabled = false;
    };
    struct Placement {
        std::vector<TaskCardView*> active;
        std::vector<TaskCardView*> blocked;
        BoardColumnItemsView::Stretch stretch;
    };

    // How cards come and go in the lane now: the sweep of a clear in Done, any other
    // change of what the lanes show elsewhere; none with reduced motion.
    std::optional<BoardColumnItemsView::CardMotion> cardMotion(WorkLane lane) const;
    void handleDrop(WorkLane lane, std::span<const DropItem> items);
    void handleDeleteDrop(std::span<const DropItem> items);
    void layoutLanes();
    void fitLaneWidths();
    // Moves the selected look to the store's selected card, touching no other card.
    // The board's parts, built once.
    void addLanes();
    void addClearing();
    void showSelection();
    // The lanes' counts, left out while the tour's opening story stands over the board.
    void showCounts();
    // The card widget of `item`, made, taken from the pool or already shown, brought up to
    // date with the context.
    TaskCardView* cardFor(const WorkItemCardProjection& item);
    // The lane's built stretch for its scroll position, with its widgets and the rooms of
    // the cards around it; sets the lane's stretch.
    Placement place(Lane& lane);
    // The lane's view moved: builds the cards coming near it and pools those going.
    void followScroll(Lane& lane);
    // Cards no lane shows any more go: to the pool while their task is still on the board,
    // retired otherwise.
    void dropUnplaced();
    // Takes a card out of `cards_`: into the pool, or retired when its task left the board
    // or its own drag still runs.
    void letCardGo(TaskCardView* card, bool taskOnBoard);
    int cardHeight(const WorkItemID& itemID) const;
    // Records the heights of the cards built or changed since the last time.
    void measureFreshCards();
    void showDeleteZone(Lane& lane, const BoardColumnProjection& column);
    void beginClearCompletedTasks();
    void showAvailablePill();
    void reportDoneFrames();
    // The keyboard on a card: arrows move the selection within and between lanes, Return
    // opens the task in the inspector, the move keys and Delete take the roads of a drop
    // on a lane and on the delete zone.
    bool handleCardKey(TaskCardView* card, QKeyEvent* event);
    void showCardMenu(TaskCardView* card, const QPoint& globalPosition);
    // Where a task stands on the board: its lane's index and its place among the lane's
    // cards, active ones first, as shown.
    struct BoardPlace {
        std::size_t lane = 0;
        std::size_t index = 0;
    };
    std::optional<BoardPlace> placeOf(const WorkItemID& itemID) const;
    // A lane's cards as shown, counted and read in place: a large lane is not copied.
    std::size_t laneSize(std::size_t lane) const;
    const WorkItemID& laneItem(std::size_t lane, std::size_t index) const;
    // Selects the task and gives its card keyboard focus, building the card first when
    // it lies outside its lane's built stretch.
    void selectFromKeyboard(const WorkItemID& itemID);
    void focusCard(const WorkItemID& itemID);
    // The keyboard follows a selection made by a click, a drag, a card's button or a
    // keyboard move onto the selected card, while it is on the board (or on nothing
    // else): the card the inspector shows is the one the board's keys act on.
    void keyboardFollowsSelection();
    // Scrolls the lanes sideways until the lane's panel shows.
    void revealLane(const QWidget* panel);
    void moveFromKeyboard(const WorkItemID& itemID, int step);
    void deleteFromKeyboard(const WorkItemID& itemID);
    bool canMoveFromKeyboard(const WorkItemID& itemID, int step) const;
    bool canDeleteFromKeyboard(const WorkItemID& itemID) const;
    void setClearTooltipLane(std::optional<WorkLane> lane);
    void placeClearTooltip();

    TaskBoardStores stores_;
    StoreBridge* bridge_;
    QScrollArea* scroll_;
    std::vector<Lane> lanes_;
    std::unordered_map<WorkItemID, TaskCardView*> cards_;
    // Card widgets out of every lane, hidden, waiting to show another task.
    std::vector<TaskCardView*> pool_;
    // The height each task's card had when it was last built, by task: the rooms of cards
    // without widgets are summed from them (and their mean for cards never built).
    std::unordered_map<WorkItemID, int> heights_;
    long long heightSum_ = 0;
    CardContext context_;
    bool followingScroll_ = false;
    // Whether the board has been on screen: its lanes' views have their real heights.
    bool laidOut_ = false;
    // A store change came while the board was out of sight.
    bool refreshWhenShown_ = false;
    std::vector<QPointer<TaskCardView>> fresh_;
    std::unordered_set<WorkItemID> onBoard_;
    std::optional<WorkItemID> shownSelection_;
    int deleteZoneGap_ = 142;
    std::unique_ptr<ClearSequenceRunner> clearRunner_;
    DoneClearConfettiOverlay* overlay_ = nullptr;
    CollectiveCapsule* availablePill_ = nullptr;
    // Lives in the window, so it can reach above the lanes; the board deletes it.
    QPointer<DovedeTooltipBubble> clearTooltip_;
    std::optional<WorkLane> clearTooltipLane_;
    std::function<bool()> celebrationsEnabled_ = [] { return true; };
    QPointer<QMenu> cardMenu_;
    // The task whose card takes the keyboard focus once it shows: a card moved between
    // lanes waits hidden behind its picture as it fades in, while the board holds the focus.
    std::optional<WorkItemID> pendingFocus_;
    // How the card waited for takes the keyboard: drawn from the keyboard, or as a click.
    Qt::FocusReason pendingFocusReason_ = Qt::OtherFocusReason;
    // The selection the keyboard last followed.
    std::optional<WorkItemID> followedSelection_;
    bool reduceMotion_ = false;
};

}  // namespace dovede::app
