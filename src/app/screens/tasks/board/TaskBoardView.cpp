#include "app/screens/tasks/board/TaskBoardView.hpp"

#include "app/kit/CoachTargetRegistry.hpp"
#include "core/stores/deletion/DeletionStore.hpp"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "app/platform/StoreBridge.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/kit/BoardLanePanel.hpp"
#include "app/screens/tasks/board/CardTransitionGhost.hpp"
#include "app/kit/CollectiveCapsule.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/kit/DoneClearConfettiOverlay.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"
#include "core/projections/board/BoardDeletePolicy.hpp"
#include "core/projections/board/BoardDropPolicy.hpp"
#include "core/projections/board/DragPayload.hpp"
#include "core/projections/board/WorkSurfacePolicy.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/board/ClearSequenceRunner.hpp"
#include "core/stores/board/DoneClearCelebration.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::app {

namespace {

// A lane's panel: the soft fill under its content and the light border over it.
class LanePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoardLanePanel::paintBackground(painter, QRectF(rect()));
        BoardLanePanel::paintBorder(painter, QRectF(rect()));
    }
};

QScrollArea* transparentScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    QuietScrollArea::applyLook(area);
    area->setWidgetResizable(true);
    return area;
}

// Keeps a lane's list inside a rounded rectangle, so a card scrolled half out of view is
// cut along the lane's curve rather than a straight edge.
class RoundedViewportClip final : public QObject {
public:
    RoundedViewportClip(QScrollArea* area, double radius) : QObject(area), viewport_(area->viewport()), radius_(radius) {
        viewport_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport_ && event->type() == QEvent::Resize) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(viewport_->rect()), radius_, radius_);
            viewport_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
        }
        return false;
    }

private:
    QWidget* viewport_;
    double radius_;
};

// QScrollArea fills the widget it is given; the board's content lies on the backdrop.
void setScrolledWidget(QScrollArea* area, QWidget* widget) {
    area->setWidget(widget);
    widget->setAutoFillBackground(false);
}

// The clear tooltip comes and goes with the header's own hover easing, and sits this far
// in from the lane's top-trailing corner.
constexpr double clearTooltipSeconds = 0.12;
constexpr int clearTooltipOffsetX = -38;
constexpr int clearTooltipOffsetY = -28;

constexpr std::array boardLanes{WorkLane::backlog, WorkLane::inProgress, WorkLane::done};

// What a lane's stretch is figured with before anything is measured: a lane not laid out
// yet counts as this tall, a card never built as this tall, the Blocked header as this
// tall, and a card stack as this wide.
constexpr int unshownViewHeight = 900;
constexpr int unmeasuredCardHeight = 110;
constexpr int blockedHeaderHeight = 40;
constexpr int laneCardsWidth = static_cast<int>(BoardColumnPolicy::columnWidth - 2 * BoardColumnPolicy::columnPadding) - 4;
// Card widgets kept for reuse when they leave every lane's view.
constexpr std::size_t poolSize = 48;

// Whether, of what the board shows, a notification changed only which task is selected.
bool changesOnlySelection(const WorkspaceStoreFieldSet& fields) {
    const WorkspaceStoreFieldSet shown = TaskBoardStores::fields();
    for (const auto field : fields.fields()) {
        if (field != WorkspaceStoreField::selectedItemID && shown.contains(field)) return false;
    }
    return fields.contains(WorkspaceStoreField::selectedItemID);
}

}  // namespace

TaskBoardView::TaskBoardView(const TaskBoardStores& stores, QWidget* parent)
    : QWidget(parent), stores_(stores), bridge_(new StoreBridge(stores_.notifications, TaskBoardStores::fields(), this)), scroll_(transparentScrollArea(this)) {
    setObjectName("taskBoard");
    setAccessibleName("Board");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    availablePill_ = new CollectiveCapsule(10, 5, this);
    availablePill_->setObjectName("availableTaskPill");
    availablePill_->setFont(Theme::font(12.5, QFont::DemiBold));
    availablePill_->setTone(Theme::color(DovedeColor::positive), Theme::color(DovedeColor::positiveWash));
    availablePill_->setFocusPolicy(Qt::NoFocus);
    availablePill_->setAttribute(Qt::WA_TransparentForMouseEvents);
    availablePill_->hide();
    outer->addWidget(availablePill_, 0, Qt::AlignLeft);
    scroll_->setObjectName("boardLanes");
    CoachTargetRegistry::mark(scroll_, IntroductionCoachTarget::boardLanes());
    // A window too narrow for every lane scrolls them sideways: with the bar under them,
    // the touchpad, and the wheel with Shift held. The scroll areas are no stops of the
    // focus chain: the cards in them are.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->installEventFilter(this);
    // The lanes scroll sideways only, each its own cards up and down: the row never moves
    // up as a block, which would cut the lane headers (as a banner over the board,
    // shortening it for a moment before the lanes are fitted to it, once did).
    QScrollBar* rowBar = scroll_->verticalScrollBar();
    connect(rowBar, &QScrollBar::valueChanged, this, [rowBar](int value) {
        if (value != 0) rowBar->setValue(0);
    });
    outer->addWidget(scroll_);

    addLanes();
    addClearing();

    connect(bridge_, &StoreBridge::changed, this, [this](const WorkspaceStoreFieldSet& fields) {
        // The tour's story changes the counts and nothing else.
        if (fields.contains(WorkspaceStoreField::introductionCoachStory)) showCounts();
        const auto rest = fields.without({WorkspaceStoreField::introductionCoachStory});
        if (!rest.intersects(TaskBoardStores::fields())) return;
        // A click on a card changes the selection alone: two cards change their look, and
        // the lanes are not projected again.
        if (changesOnlySelection(rest)) {
            showSelection();
        } else {
            refresh();
        }
    });
    refresh();
}

// The row of lane panels in the sideways scroll, each a header over its scrolling cards,
// and what follows their scrolling.
void TaskBoardView::addLanes() {
    auto* row = new QWidget();
    row->setAutoFillBackground(false);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 12);
    rowLayout->setSpacing(static_cast<int>(BoardColumnPolicy::lanesSpacing));
    rowLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    for (const WorkLane lane : boardLanes) {
        const QString laneName = QString::fromUtf8(rawValue(lane).data(), static_cast<qsizetype>(rawValue(lane).size()));
        auto* panel = new LanePanel(row);
        panel->setObjectName("boardLane." + laneName);
        panel->setFixedWidth(static_cast<int>(BoardColumnPolicy::columnWidth));
        auto* column = new QVBoxLayout(panel);
        const int padding = static_cast<int>(BoardColumnPolicy::columnPadding);
        column->setContentsMargins(padding, padding, padding, padding);
        column->setSpacing(static_cast<int>(BoardColumnPolicy::columnSpacing));
        auto* header = new BoardColumnHeader(lane, panel);
        connect(header, &BoardColumnHeader::clearCompletedRequested, this, [this] { beginClearCompletedTasks(); });
        connect(header, &BoardColumnHeader::clearHoverChanged, this,
                [this, lane](bool hovered) { setClearTooltipLane(hovered ? std::optional(lane) : std::nullopt); });
        column->addWidget(header);
        auto* cardsScroll = transparentScrollArea(panel);
        cardsScroll->setObjectName("boardLaneScroll." + laneName);
        cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cardsScroll->setFocusPolicy(Qt::NoFocus);
        new RoundedViewportClip(cardsScroll, BoardColumnPolicy::listClipRadius);
        auto* items = new BoardColumnItemsView(
            lane, [this](WorkLane target, std::span<const DropItem> dropped) { handleDrop(target, dropped); });
        setScrolledWidget(cardsScroll, items);
        if (lane == WorkLane::done) {
            items->setDeleteDropHandler([this](std::span<const DropItem> dropped) { handleDeleteDrop(dropped); });
        }
        connect(items, &BoardColumnItemsView::createTaskRequested, this,
                [this](WorkLane target) { stores_.selection.openTaskCreator(target); });
        column->addWidget(cardsScroll, 1);
        rowLayout->addWidget(panel);
        lanes_.push_back(Lane{lane, panel, header, cardsScroll, items, {}, {}, {}, {}, {}, {}});
    }
    rowLayout->addStretch(1);
    setScrolledWidget(scroll_, row);
    // Behind the tour's opening story the board is a backdrop whose story tasks are not
    // on it yet: its counts would read as a score of nothing.
    showCounts();
    // The lanes are all in place: their references hold from here on.
    for (auto& lane : lanes_) {
        Lane* entry = &lane;
        connect(lane.scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, entry] { followScroll(*entry); });
        lane.scroll->viewport()->installEventFilter(this);
    }
}

// The clear's confetti and bubble over the lanes, and the sequence that runs a clear.
void TaskBoardView::addClearing() {
    // The confetti lies over the lanes, in the board's own coordinates, and lets every
    // click through.
    overlay_ = new DoneClearConfettiOverlay(stores_.scheduler, this);
    overlay_->setObjectName("doneClearConfetti");
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_->raise();
    clearTooltip_ = new DovedeTooltipBubble(clearTooltipSeconds, this);
    clearTooltip_->setObjectName("clearTooltip");
    clearTooltip_->setText("Clear completed tasks");
    setReduceMotion(false);
    clearRunner_ = std::make_unique<ClearSequenceRunner>(stores_.scheduler, [this] { stores_.deletion.clearCompletedItems(); });
    clearRunner_->celebration().setChangeObserver([this] {
        overlay_->setBursts(clearRunner_->celebration().bursts());
        refresh();
        // The cards still to go have moved up into the room the others left; the next
        // burst starts from where they are now.
        if (clearRunner_->isClearing()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            reportDoneFrames();
        }
    });
}

void TaskBoardView::showCounts() {
    const bool shown = !stores_.introduction.coachTellsStory();
    for (auto& lane : lanes_) lane.header->setCountShown(shown);
}

void TaskBoardView::showSelection() {
    const auto& selected = stores_.selection.selectedItemID();
    if (shownSelection_ == selected) return;
    if (shownSelection_) {
        if (auto* previous = card(*shownSelection_)) previous->setSelected(false);
    }
    if (selected) {
        if (auto* next = card(*selected)) next->setSelected(true);
    }
    shownSelection_ = selected;
    keyboardFollowsSelection();
}

TaskBoardView::~TaskBoardView() {
    // The sequence must not redraw a board that is going away.
    clearRunner_->celebration().setChangeObserver({});
    delete clearTooltip_.data();
}

void TaskBoardView::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    Scheduler* scheduler = reduceMotion ? nullptr : &stores_.scheduler;
    for (const auto& lane : lanes_) {
        lane.header->setScheduler(scheduler);
        if (auto* button = lane.items->createButton()) button->setScheduler(scheduler);
    }
    if (clearTooltip_) clearTooltip_->setScheduler(scheduler);
}

DovedeTooltipBubble* TaskBoardView::clearTooltip() const { return clearTooltip_.data(); }

void TaskBoardView::setClearTooltipLane(std::optional<WorkLane> lane) {
    clearTooltipLane_ = lane;
    if (!clearTooltip_) return;
    if (lane) placeClearTooltip();
    clearTooltip_->setPresented(lane.has_value());
}

void TaskBoardView::placeClearTooltip() {
    if (!clearTooltipLane_ || !clearTooltip_) return;
    // The bubble reaches above the lane's top, out of the board, so it is drawn by the
    // window the board sits in now.
    QWidget* host = window();
    if (clearTooltip_->parentWidget() != host) {
        clearTooltip_->setParent(host);
        if (clearTooltip_->isPresented()) clearTooltip_->show();
    }
    for (const auto& lane : lanes_) {
        if (lane.lane != *clearTooltipLane_) continue;
        // Over the lane's top-trailing corner, drawn in from it.
        const QPoint corner = lane.panel->mapTo(host, QPoint(lane.panel->width(), 0));
        clearTooltip_->placeBodyTopRight(corner + QPoint(clearTooltipOffsetX, clearTooltipOffsetY));
        clearTooltip_->raise();
    }
}

void TaskBoardView::beginClearCompletedTasks() {
    setClearTooltipLane(std::nullopt);
    // The celebration plays over the Done lane: on a board narrower than its lanes, that
    // lane comes into view first, so the cards fly out where the person sees them.
    for (const auto& lane : lanes_) {
        if (lane.lane == WorkLane::done) revealLane(lane.panel);
    }
    reportDoneFrames();
    clearRunner_->begin(stores_.board.boardColumns(), celebrationsEnabled_(), reduceMotion_);
}

void TaskBoardView::reportDoneFrames() {
    DoneClearItemFrames frames;
    for (const auto& lane : lanes_) {
        if (lane.lane != WorkLane::done) continue;
        // A card that has only just come into the lane waits hidden behind the picture that
        // fades it in; that picture stands where the card is seen, so it reports the frame.
        std::unordered_map<const QWidget*, const QWidget*> entering;
        for (const auto* ghost : lane.items->findChildren<CardTransitionGhost*>()) {
            if (ghost->direction() == CardTransitionGhost::Direction::entering && ghost->isVisible()) {
                entering[ghost->card()] = ghost;
            }
        }
        for (const auto* ids : {&lane.shownActive, &lane.shownBlocked}) {
            for (const auto& itemID : *ids) {
                const QWidget* widget = card(itemID);
                if (widget != nullptr && !widget->isVisible()) {
                    const auto picture = entering.find(widget);
                    widget = picture == entering.end() ? nullptr : picture->second;
                }
                if (widget == nullptr) continue;
                const QPoint origin = widget->mapTo(this, QPoint(0, 0));
                frames.report(itemID, BoardRect{double(origin.x()), double(origin.y()), double(widget->width()),
                                                double(widget->height())});
            }
        }
    }
    clearRunner_->celebration().setItemFrames(std::move(frames));
}

void TaskBoardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    laidOut_ = true;
    if (refreshWhenShown_) refresh();
}

void TaskBoardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    clearRunner_->tearDown();
}

BoardColumnItemsView* TaskBoardView::columnItems(WorkLane lane) const {
    for (const auto& entry : lanes_) {
        if (entry.lane == lane) return entry.items;
    }
    return nullptr;
}

BoardColumnHeader* TaskBoardView::columnHeader(WorkLane lane) const {
    for (const auto& entry : lanes_) {
        if (entry.lane == lane) return entry.header;
    }
    return nullptr;
}

TaskCardView* TaskBoardView::card(const WorkItemID& itemID) const {
    const auto found = cards_.find(itemID);
    return found == cards_.end() ? nullptr : found->second;
}

TaskCardView* TaskBoardView::cardFor(const WorkItemCardProjection& item) {
    // A card that is already shown keeps its widget, wherever its task now stands.
    auto*& widget = cards_[item.id];
    if (widget == nullptr) {
        if (!pool_.empty()) {
            widget = pool_.back();
            pool_.pop_back();
            widget->setItem(item);
        } else {
            widget = new TaskCardView(item);
            // A pooled widget shows other tasks over its life: it answers for the one it
            // shows when it is pressed.
            TaskCardView* card = widget;
            connect(card, &TaskCardView::clicked, this, [this, card] { stores_.selection.selectItem(card->item().id); });
            connect(card, &TaskCardView::doubleClicked, this,
                    [this, card] { Q_EMIT expandItemRequested(card->item().id); });
            connect(card, &TaskCardView::collectiveActionRequested, this, [this, card](CollectiveTaskCardAction action) {
                // A click on the card's button is a click on the card: it selects the task,
                // so the inspector and the board's keys both go to the card just taken.
                const WorkItemID itemID = card->item().id;
                stores_.selection.selectItem(itemID);
                stores_.editing.performCollectiveAction(itemID, action);
            });
            card->installEventFilter(this);
        }
        fresh_.emplace_back(widget);
    } else if (!(widget->item() == item)) {
        widget->setItem(item);
        fresh_.emplace_back(widget);
    }
    widget->setSelected(context_.selected == item.id);
    widget->setCanDrag(!context_.contextOnly.contains(item.id));
    std::optional<CollectiveTaskCardPresentation> presentation;
    if (context_.collectiveBoard || context_.contextOnly.contains(item.id)) {
        presentation = stores_.board.taskCardPresentation(item.id);
    }
    const auto creatorName = [this](const UUID& userID) { return stores_.access.sharedMemberName(userID); };
    const auto creatorLine = presentation ? presentation->creatorLine(creatorName) : std::nullopt;
    widget->setCollective(presentation, creatorLine, context_.actionEnabled);
    widget->setUnshared(WorkSurfacePolicy::isSharedEditUnsent(stores_.sharedBoard.sharedEdits(), stores_.access.context().activeProjectID, item.id));
    return widget;
}

int TaskBoardView::cardHeight(const WorkItemID& itemID) const {
    if (const auto found = heights_.find(itemID); found != heights_.end()) return found->second;
    // A card never built stands in at the mean of those built so far.
    if (!heights_.empty()) return static_cast<int>(heightSum_ / static_cast<long long>(heights_.size()));
    return unmeasuredCardHeight;
}

void TaskBoardView::measureFreshCards() {
    for (const auto& card : fresh_) {
        if (!card) continue;
        const QWidget* stack = card->parentWidget();
        const int width = stack != nullptr && stack->isVisible() && stack->width() > 0 ? stack->width() : laneCardsWidth;
        const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
        auto [entry, added] = heights_.try_emplace(card->item().id, height);
        if (!added) heightSum_ -= entry->second;
        entry->second = height;
        heightSum_ += height;
    }
    fresh_.clear();
}

TaskBoardView::Placement TaskBoardView::place(Lane& lane) {
    const auto& active = lane.shown.activeItems;
    const auto& blocked = lane.shown.blockedItems;
    // The lane's view in its list's coordinates, widened by the built margin. A lane not
    // laid out yet builds as much as a tall window would show.
    const int viewTop = lane.scroll->verticalScrollBar()->value();
    const int viewHeight = laidOut_ ? lane.scroll->viewport()->height() : unshownViewHeight;
    const int top = viewTop - builtMargin;
    const int bottom = viewTop + std::max(viewHeight, 1) + builtMargin;

    // The cards of one group whose room meets [top, bottom): built; the rooms of those
    // above and below stand for the others.
    const auto stretchOf = [&](const std::vector<WorkItemCardProjection>& cards, int origin, int& above, int& below,
                               std::vector<TaskCardView*>& built) {
        int y = origin;
        for (const auto& card : cards) {
            const int height = cardHeight(card.id);
            if (y + height <= top) {
                above += height;
            } else if (y < bottom) {
                built.push_back(cardFor(card));
            } else {
                below += height;
            }
            y += height;
        }
        return y - origin;
    };

    Placement placement;
    placement.stretch.activeCount = active.size();
    placement.stretch.blockedCount = blocked.size();
    const int activeTop = lane.items->activeCardsTop();
    const int activeHeight =
        stretchOf(active, activeTop, placement.stretch.activeAbove, placement.stretch.activeBelow, placement.active);
    // The blocked cards start under the active ones, the group's gap and its header.
    const int blockedTop = activeTop + activeHeight + static_cast<int>(BoardColumnPolicy::stackSpacing) +
                           (active.empty() ? 0 : static_cast<int>(BoardColumnPolicy::blockedGroupMinimumGap)) +
                           blockedHeaderHeight;
    stretchOf(blocked, blockedTop, placement.stretch.blockedAbove, placement.stretch.blockedBelow, placement.blocked);
    return placement;
}

void TaskBoardView::letCardGo(TaskCardView* card, bool taskOnBoard) {
    cards_.erase(card->item().id);
    if (taskOnBoard && !card->isDragging() && pool_.size() < poolSize) {
        card->hide();
        pool_.push_back(card);
        return;
    }
    // A card dropped on the delete zone is the source of the drag that is still running
    // while the store deletes its task; the card goes once that drag is over.
    card->retire();
}

void TaskBoardView::dropUnplaced() {
    std::unordered_set<const TaskCardView*> placed;
    for (const auto& lane : lanes_) {
        placed.insert(lane.placedActive.begin(), lane.placedActive.end());
        placed.insert(lane.placedBlocked.begin(), lane.placedBlocked.end());
    }
    std::vector<TaskCardView*> going;
    for (const auto& [itemID, card] : cards_) {
        if (!placed.contains(card)) going.push_back(card);
    }
    for (auto* card : going) letCardGo(card, onBoard_.contains(card->item().id));
}

void TaskBoardView::followScroll(Lane& lane) {
    // Placing the stretch changes the lane's height, which may move its view again; that
    // move is followed when its own signal comes.
    if (followingScroll_ || (laidOut_ && !isVisible())) return;
    followingScroll_ = true;
    Placement placement = place(lane);
    if (placement.active != lane.placedActive || placement.blocked != lane.placedBlocked ||
        placement.stretch != lane.placedStretch) {
        std::unordered_set<const TaskCardView*> kept(placement.active.begin(), placement.active.end());
        kept.insert(placement.blocked.begin(), placement.blocked.end());
        std::vector<TaskCardView*> leaving;
        for (const auto* group : {&lane.placedActive, &lane.placedBlocked}) {
            for (auto* card : *group) {
                if (!kept.contains(card)) leaving.push_back(card);
            }
        }
        // Scrolling moves no task: the cards leaving the view go without a picture.
        lane.items->release(leaving);
        lane.items->setCards(placement.active, placement.blocked, std::nullopt, placement.stretch);
        lane.placedActive = std::move(placement.active);
        lane.placedBlocked = std::move(placement.blocked);
        lane.placedStretch = placement.stretch;
        for (auto* card : leaving) letCardGo(card, true);
    }
    measureFreshCards();
    followingScroll_ = false;
}

bool TaskBoardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && pendingFocus_) {
        auto* shown = qobject_cast<TaskCardView*>(watched);
        if (shown != nullptr && shown == card(*pendingFocus_)) {
            pendingFocus_.reset();
            // Unless the person went elsewhere meanwhile.
            if (hasFocus()) shown->setFocus(pendingFocusReason_);
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ContextMenu) {
        auto* card = qobject_cast<TaskCardView*>(watched);
        if (card != nullptr && this->card(card->item().id) == card) {
            if (event->type() == QEvent::KeyPress) return handleCardKey(card, static_cast<QKeyEvent*>(event));
            showCardMenu(card, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    if (event->type() == QEvent::Wheel) {
        // Shift turns the wheel sideways anywhere over the lanes, as desktop scroll views do.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if ((wheel->modifiers() & Qt::ShiftModifier) && wheel->angleDelta().y() != 0) {
            QScrollBar* bar = scroll_->horizontalScrollBar();
            if (bar->maximum() > bar->minimum()) {
                QWheelEvent sideways(wheel->position(), wheel->globalPosition(), QPoint(), QPoint(0, wheel->angleDelta().y()),
                                     wheel->buttons(), wheel->modifiers() & ~Qt::ShiftModifier, wheel->phase(),
                                     wheel->inverted());
                QCoreApplication::sendEvent(bar, &sideways);
            }
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Resize) {
        for (auto& lane : lanes_) {
            if (lane.scroll->viewport() == watched) followScroll(lane);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TaskBoardView::refresh() {
    // A board that has been on screen and is now out of sight (another section, the window
    // closing) does nothing until it shows again: no card is built or moved for nobody.
    if (laidOut_ && !isVisible()) {
        refreshWhenShown_ = true;
        return;
    }
    refreshWhenShown_ = false;
    const auto columns = clearRunner_ ? clearRunner_->celebration().displayedColumns(stores_.board.boardColumns()) : stores_.board.boardColumns();
    const auto binding = WorkspaceAccessPolicy::activeSharedProjectBinding(stores_.access.context());
    const bool canClear = BoardDeletePolicy::canClearCompleted(binding);
    const bool clearing = clearRunner_ && clearRunner_->isClearing();
    // Asked once per refresh, not per card: each answer walks the whole project.
    context_ = CardContext{stores_.selection.selectedItemID(), stores_.access.contextOnlyWorkItemIDs(),
                           binding && binding->boardMode == ProjectBoardMode::collective,
                           WorkSurfacePolicy::collectiveCardActionEnabled(WorkspaceAccessPolicy::activeAuthUserID(stores_.access.context()),
                                                                          stores_.sync.isWorking())};

    onBoard_.clear();
    std::vector<Placement> placements;
    std::vector<std::vector<WorkItemID>> activeIDs;
    std::vector<std::vector<WorkItemID>> blockedIDs;
    for (auto& lane : lanes_) {
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const BoardColumnProjection& entry) { return entry.id == lane.lane; });
        lane.shown = column == columns.end() ? BoardColumnProjection{lane.lane, std::string(title(lane.lane)), {}, {}}
                                             : *column;
        auto& active = activeIDs.emplace_back();
        auto& blocked = blockedIDs.emplace_back();
        for (const auto& item : lane.shown.activeItems) active.push_back(item.id);
        for (const auto& item : lane.shown.blockedItems) blocked.push_back(item.id);
        onBoard_.insert(active.begin(), active.end());
        onBoard_.insert(blocked.begin(), blocked.end());
    }
    for (auto& lane : lanes_) placements.push_back(place(lane));

    // A card still in its lane but out of the new stretch goes quietly; only a task that
    // leaves the lane leaves a picture.
    for (std::size_t index = 0; index < lanes_.size(); ++index) {
        auto& lane = lanes_[index];
        std::unordered_set<WorkItemID> inLane(activeIDs[index].begin(), activeIDs[index].end());
        inLane.insert(blockedIDs[index].begin(), blockedIDs[index].end());
        std::unordered_set<const TaskCardView*> kept(placements[index].active.begin(), placements[index].active.end());
        kept.insert(placements[index].blocked.begin(), placements[index].blocked.end());
        std::vector<TaskCardView*> quiet;
        for (const auto* group : {&lane.placedActive, &lane.placedBlocked}) {
            for (auto* card : *group) {
                if (!kept.contains(card) && inLane.contains(card->item().id)) quiet.push_back(card);
            }
        }
        lane.items->release(quiet);
    }
    // Every lane lets its leaving cards go first, so a card moving between lanes is still
    // where it was when its picture is taken.
    for (std::size_t index = 0; index < lanes_.size(); ++index) {
        std::unordered_set<const QWidget*> kept(placements[index].active.begin(), placements[index].active.end());
        kept.insert(placements[index].blocked.begin(), placements[index].blocked.end());
        lanes_[index].items->letGo(kept, cardMotion(lanes_[index].lane));
    }
    for (std::size_t index = 0; index < lanes_.size(); ++index) {
        auto& lane = lanes_[index];
        auto& placement = placements[index];
        lane.header->setColumn(lane.shown);
        lane.header->setClearState(canClear, clearing);
        if (placement.active != lane.placedActive || placement.blocked != lane.placedBlocked ||
            placement.stretch != lane.placedStretch) {
            lane.items->setCards(placement.active, placement.blocked, cardMotion(lane.lane), placement.stretch);
            lane.placedActive = std::move(placement.active);
            lane.placedBlocked = std::move(placement.blocked);
            lane.placedStretch = placement.stretch;
        }
        lane.shownActive = std::move(activeIDs[index]);
        lane.shownBlocked = std::move(blockedIDs[index]);
        showDeleteZone(lane, lane.shown);
    }

    showAvailablePill();
    shownSelection_ = context_.selected;
    dropUnplaced();
    measureFreshCards();
    keyboardFollowsSelection();
}

std::optional<BoardColumnItemsView::CardMotion> TaskBoardView::cardMotion(WorkLane lane) const {
    // Nothing moves for a board off screen or on a desktop that asks for reduced motion.
    if (reduceMotion_ || !isVisible()) return std::nullopt;
    const bool clearing = clearRunner_ && clearRunner_->isClearing();
    const double seconds = clearing && lane == WorkLane::done ? DoneClearCelebration::cardExitSeconds
                                                              : BoardColumnPolicy::displayedColumnsChangeSeconds;
    return BoardColumnItemsView::CardMotion{&stores_.scheduler, seconds};
}

void TaskBoardView::showAvailablePill() {
    // The count builds the whole task surface: only a collective board asks for it.
    const auto binding = WorkspaceAccessPolicy::activeSharedProjectBinding(stores_.access.context());
    const bool collective = binding && binding->boardMode == ProjectBoardMode::collective;
    const auto count = WorkSurfacePolicy::availableTaskCount(binding, collective ? stores_.board.availableCollectiveTaskCount() : 0);
    const bool wasShown = !availablePill_->isHidden();
    if (!count) {
        availablePill_->hide();
        if (wasShown) layoutLanes();
        return;
    }
    availablePill_->setText(QString::fromStdString(WorkSurfacePolicy::availablePillText(*count)));
    availablePill_->setAccessibleName(QString::fromStdString(WorkSurfacePolicy::availablePillAccessibleName(*count)));
    availablePill_->updateGeometry();
    availablePill_->show();
    if (!wasShown) layoutLanes();
}

void TaskBoardView::handleDrop(WorkLane lane, std::span<const DropItem> items) {
    const auto move = BoardDropPolicy::columnDrop(items, lane, [this](const WorkItemID& itemID) { return onBoard_.contains(itemID); });
    if (!move) {
        return;
    }
    stores_.selection.dropItem(move->itemID, move->lane);
}

bool TaskBoardView::canDeleteCompletedTask(const WorkItemID& itemID) const {
    return BoardDeletePolicy::canDeleteCompletedTask(stores_.access.isContextOnlyWorkItem(itemID), WorkspaceAccessPolicy::activeSharedProjectBinding(stores_.access.context()),
                                                     stores_.access.countedResponsibility(itemID), WorkspaceAccessPolicy::activeAuthUserID(stores_.access.context()));
}

void TaskBoardView::showDeleteZone(Lane& lane, const BoardColumnProjection& column) {
    const bool shown =
        BoardDeletePolicy::showsDeleteZone(column, [this](const WorkItemID& itemID) { return canDeleteCompletedTask(itemID); });
    lane.items->setDeleteZone(shown, deleteZoneGap_);
}

void TaskBoardView::handleDeleteDrop(std::span<const DropItem> items) {
    // Only a card shown in Done that the user may delete goes; the selection stays.
    const auto itemID = BoardDeletePolicy::deleteZoneDrop(items, [this](const WorkItemID& candidate) {
        const auto done = std::find_if(lanes_.begin(), lanes_.end(), [](const Lane& entry) { return entry.lane == WorkLane::done; });
        if (done == lanes_.end()) return false;
        const bool inDone = std::find(done->shownActive.begin(), done->shownActive.end(), candidate) != done->shownActive.end() ||
                            std::find(done->shownBlocked.begin(), done->shownBlocked.end(), candidate) != done->shownBlocked.end();
        return inDone && canDeleteCompletedTask(candidate);
    });
    if (itemID) stores_.deletion.deleteCompletedItem(*itemID);
}

void TaskBoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLanes();
    overlay_->setGeometry(rect());
    overlay_->raise();
    placeClearTooltip();
}

void TaskBoardView::fitLaneWidths() {
    // The lanes narrow from their full width as the board does, down to the least width;
    // a narrower board keeps that and scrolls them sideways.
    if (lanes_.empty()) return;
    const int laneWidth =
        static_cast<int>(BoardColumnPolicy::fittedLaneWidth(width(), lanes_.size(), BoardColumnPolicy::columnWidth));
    if (lanes_.front().panel->maximumWidth() == laneWidth) return;
    for (auto& lane : lanes_) {
        lane.panel->setFixedWidth(laneWidth);
        if (QLayout* layout = lane.panel->layout()) layout->activate();
    }
    // Heights were measured at the old width: the cards in view are measured again, the
    // others stand in at their mean until they are built.
    heights_.clear();
    heightSum_ = 0;
    for (auto& lane : lanes_) {
        for (const auto* group : {&lane.placedActive, &lane.placedBlocked}) {
            for (auto* card : *group) fresh_.emplace_back(card);
        }
    }
    measureFreshCards();
    for (auto& lane : lanes_) followScroll(lane);
}

void TaskBoardView::layoutLanes() {
    fitLaneWidths();
    // The lanes fill the board's height, less the row's 12 points of bottom padding and
    // the pill over them when it shows.
    const int pillRoom = availablePill_->isHidden() ? 0 : availablePill_->sizeHint().height() + 10;
    // The sideways bar, when the lanes are wider than the board, lies under the row's
    // bottom padding and takes its height from the lanes.
    const bool sideways = scroll_->widget() != nullptr && scroll_->widget()->minimumSizeHint().width() > width();
    const int barRoom = sideways ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
    const double lanesHeight = height() - 12 - pillRoom - barRoom;
    const int columnHeight = static_cast<int>(BoardColumnPolicy::columnHeight(lanesHeight));
    const int dropHeight = static_cast<int>(BoardColumnPolicy::minimumDropHeight(lanesHeight));
    for (auto& lane : lanes_) {
        lane.panel->setFixedHeight(columnHeight);
        lane.items->setMinimumHeight(dropHeight);
    }
    deleteZoneGap_ = static_cast<int>(BoardDeletePolicy::deleteZoneGap(dropHeight));
    for (auto& lane : lanes_) {
        if (lane.items->deleteZone() != nullptr) lane.items->setDeleteZone(lane.items->showsDeleteZone(), deleteZoneGap_);
    }
}

}  // namespace dovede::app

namespace dovede::app {

QMenu* TaskBoardView::cardMenu() const { return cardMenu_.data(); }

QKeySequence TaskBoardView::moveToPreviousLaneKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left); }
QKeySequence TaskBoardView::moveToNextLaneKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right); }

std::size_t TaskBoardView::laneSize(std::size_t lane) const {
    return lanes_[lane].shownActive.size() + lanes_[lane].shownBlocked.size();
}

const WorkItemID& TaskBoardView::laneItem(std::size_t lane, std::size_t index) const {
    const auto& active = lanes_[lane].shownActive;
    return index < active.size() ? active[index] : lanes_[lane].shownBlocked[index - active.size()];
}

std::optional<TaskBoardView::BoardPlace> TaskBoardView::placeOf(const WorkItemID& itemID) const {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        const auto& active = lanes_[lane].shownActive;
        if (const auto found = std::find(active.begin(), active.end(), itemID); found != active.end()) {
            return BoardPlace{lane, static_cast<std::size_t>(found - active.begin())};
        }
        const auto& blocked = lanes_[lane].shownBlocked;
        if (const auto found = std::find(blocked.begin(), blocked.end(), itemID); found != blocked.end()) {
            return BoardPlace{lane, active.size() + static_cast<std::size_t>(found - blocked.begin())};
        }
    }
    return std::nullopt;
}

void TaskBoardView::revealLane(const QWidget* panel) {
    // Sideways only (see the constructor): a lane taller than the board for a moment is
    // not scrolled up to show its foot.
    QScrollBar* bar = scroll_->horizontalScrollBar();
    const int left = panel->x();
    const int right = left + panel->width();
    const int shown = scroll_->viewport()->width();
    if (left < bar->value()) {
        bar->setValue(left);
    } else if (right > bar->value() + shown) {
        bar->setValue(std::min(left, right - shown));
    }
}

void TaskBoardView::keyboardFollowsSelection() {
    const auto& selected = stores_.selection.selectedItemID();
    if (!selected || !isVisible() || !placeOf(*selected)) return;
    QWidget* focus = window() != nullptr ? window()->focusWidget() : nullptr;
    // On a card (or a card's button), on the board, or handed back to the panes around it
    // (a moved card's widget changes lanes): never taken from a field, another pane or
    // the board's other controls (a lane's clear button).
    TaskCardView* focusedCard = nullptr;
    for (QWidget* up = focus; up != nullptr && up != this && focusedCard == nullptr; up = up->parentWidget()) {
        focusedCard = qobject_cast<TaskCardView*>(up);
    }
    const bool onBoard = focus == nullptr || focus == this || focus->isAncestorOf(this) || focusedCard != nullptr;
    if (!onBoard) return;
    if (focusedCard != nullptr && focusedCard->item().id == *selected) {
        followedSelection_ = selected;
        return;
    }
    // A card the person tabbed to keeps the keyboard until the selection moves.
    if (focusedCard != nullptr && followedSelection_ == selected) return;
    followedSelection_ = selected;
    // The ring shows where the keyboard was shown before: a click or a drag draws none.
    const bool drawn = focusedCard != nullptr && focusedCard == focus && focusedCard->showsFocusRing();
    // Nothing scrolls for it: the lanes stay where the person (or a clear) put them.
    const Qt::FocusReason reason = drawn ? Qt::OtherFocusReason : Qt::MouseFocusReason;
    TaskCardView* shown = card(*selected);
    if (shown == nullptr) return;
    if (shown->isHidden()) {
        // A card that changed lanes fades in: the keyboard waits on the board until it shows.
        pendingFocus_ = *selected;
        pendingFocusReason_ = reason;
        setFocus(Qt::OtherFocusReason);
        return;
    }
    pendingFocus_.reset();
    shown->setFocus(reason);
}

void TaskBoardView::focusCard(const WorkItemID& itemID) {
    const auto place = placeOf(itemID);
    if (!place) return;
    Lane& lane = lanes_[place->lane];
    revealLane(lane.panel);
    TaskCardView* shown = card(itemID);
    if (shown == nullptr) {
        // Out of the built stretch: the lane scrolls to where the card's room is, which
        // builds it.
        int top = lane.items->activeCardsTop();
        for (std::size_t index = 0; index < place->index; ++index) top += cardHeight(laneItem(place->lane, index));
        if (place->index >= lane.shownActive.size()) {
            top += static_cast<int>(BoardColumnPolicy::stackSpacing) + blockedHeaderHeight +
                   (lane.shownActive.empty() ? 0 : static_cast<int>(BoardColumnPolicy::blockedGroupMinimumGap));
        }
        lane.scroll->verticalScrollBar()->setValue(top);
        followScroll(lane);
        shown = card(itemID);
    }
    if (shown == nullptr) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    lane.scroll->ensureWidgetVisible(shown, 0, 0);
    if (shown->isHidden()) {
        pendingFocus_ = itemID;
        pendingFocusReason_ = Qt::OtherFocusReason;
        setFocus(Qt::OtherFocusReason);
        return;
    }
    pendingFocus_.reset();
    shown->setFocus(Qt::OtherFocusReason);
}

void TaskBoardView::selectFromKeyboard(const WorkItemID& itemID) {
    stores_.selection.selectItem(itemID);
    focusCard(itemID);
}

bool TaskBoardView::canMoveFromKeyboard(const WorkItemID& itemID, int step) const {
    const auto place = placeOf(itemID);
    if (!place || context_.contextOnly.contains(itemID)) return false;
    const auto target = static_cast<long>(place->lane) + step;
    return target >= 0 && target < static_cast<long>(lanes_.size());
}

void TaskBoardView::moveFromKeyboard(const WorkItemID& itemID, int step) {
    if (!canMoveFromKeyboard(itemID, step)) return;
    const auto place = placeOf(itemID);
    const WorkLane target = lanes_[static_cast<std::size_t>(static_cast<long>(place->lane) + step)].lane;
    // The drop's own road: what a drag of this card onto that lane would carry.
    const DropItem carried{DropItem::Data{DragPayload::encode(itemID)}};
    handleDrop(target, std::span<const DropItem>(&carried, 1));
    focusCard(itemID);
}

bool TaskBoardView::canDeleteFromKeyboard(const WorkItemID& itemID) const {
    const auto place = placeOf(itemID);
    return place && lanes_[place->lane].lane == WorkLane::done && canDeleteCompletedTask(itemID);
}

void TaskBoardView::deleteFromKeyboard(const WorkItemID& itemID) {
    if (!canDeleteFromKeyboard(itemID)) return;
    const auto place = placeOf(itemID);
    // The delete zone's own road, undone as a drop there is.
    const DropItem carried{DropItem::Data{DragPayload::encode(itemID)}};
    handleDeleteDrop(std::span<const DropItem>(&carried, 1));
    if (placeOf(itemID)) return;
    // The keyboard stays in the lane: on the card that took the deleted one's place, or
    // the one above it at the lane's end.
    const std::size_t left = laneSize(place->lane);
    if (left == 0) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    selectFromKeyboard(WorkItemID(laneItem(place->lane, std::min(place->index, left - 1))));
}

bool TaskBoardView::handleCardKey(TaskCardView* card, QKeyEvent* event) {
    const WorkItemID itemID = card->item().id;
    const auto place = placeOf(itemID);
    if (!place) return false;
    const QKeyCombination pressed = event->keyCombination();
    if (QKeySequence(pressed) == moveToPreviousLaneKey()) {
        moveFromKeyboard(itemID, -1);
        return true;
    }
    if (QKeySequence(pressed) == moveToNextLaneKey()) {
        moveFromKeyboard(itemID, 1);
        return true;
    }
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const bool up = event->key() == Qt::Key_Up;
            if (up && place->index == 0) return true;
            if (!up && place->index + 1 >= laneSize(place->lane)) return true;
            selectFromKeyboard(WorkItemID(laneItem(place->lane, up ? place->index - 1 : place->index + 1)));
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The nearest lane that holds cards, at the same place or its last card.
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            for (long lane = static_cast<long>(place->lane) + step; lane >= 0 && lane < static_cast<long>(lanes_.size());
                 lane += step) {
                const auto size = laneSize(static_cast<std::size_t>(lane));
                if (size == 0) continue;
                selectFromKeyboard(WorkItemID(laneItem(static_cast<std::size_t>(lane), std::min(place->index, size - 1))));
                break;
            }
            return true;
        }
        case Qt::Key_Home:
        case Qt::Key_End: {
            const std::size_t index = event->key() == Qt::Key_Home ? 0 : laneSize(place->lane) - 1;
            selectFromKeyboard(WorkItemID(laneItem(place->lane, index)));
            return true;
        }
        case Qt::Key_Space:
            selectFromKeyboard(itemID);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            stores_.selection.selectItem(itemID);
            Q_EMIT openItemRequested(itemID);
            return true;
        case Qt::Key_Delete:
            deleteFromKeyboard(itemID);
            return true;
        default: return false;
    }
}

void TaskBoardView::showCardMenu(TaskCardView* card, const QPoint& globalPosition) {
    const WorkItemID itemID = card->item().id;
    const auto place = placeOf(itemID);
    if (!place) return;
    if (cardMenu_) cardMenu_->deleteLater();
    auto* menu = new QMenu(this);
    menu->setObjectName("taskCardMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    cardMenu_ = menu;
    const auto laneTitle = [](WorkLane lane) {
        return QString::fromUtf8(title(lane).data(), static_cast<qsizetype>(title(lane).size()));
    };
    QAction* open = menu->addAction("Open in Inspector");
    open->setObjectName("openCardAction");
    open->setShortcut(QKeySequence(Qt::Key_Return));
    connect(open, &QAction::triggered, this, [this, itemID] {
        stores_.selection.selectItem(itemID);
        Q_EMIT openItemRequested(itemID);
    });
    menu->addSeparator();
    for (const int step : {-1, 1}) {
        const long target = static_cast<long>(place->lane) + step;
        if (target < 0 || target >= static_cast<long>(lanes_.size())) continue;
        QAction* move = menu->addAction("Move to " + laneTitle(lanes_[static_cast<std::size_t>(target)].lane));
        move->setObjectName(step < 0 ? "moveCardToPreviousLaneAction" : "moveCardToNextLaneAction");
        move->setShortcut(step < 0 ? moveToPreviousLaneKey() : moveToNextLaneKey());
        move->setEnabled(canMoveFromKeyboard(itemID, step));
        connect(move, &QAction::triggered, this, [this, itemID, step] { moveFromKeyboard(itemID, step); });
    }
    if (lanes_[place->lane].lane == WorkLane::done) {
        menu->addSeparator();
        QAction* remove = menu->addAction("Delete");
        remove->setObjectName("deleteCardAction");
        remove->setShortcut(QKeySequence(Qt::Key_Delete));
        remove->setEnabled(canDeleteFromKeyboard(itemID));
        connect(remove, &QAction::triggered, this, [this, itemID] { deleteFromKeyboard(itemID); });
    }
    for (QAction* action : menu->actions()) action->setShortcutVisibleInContextMenu(true);
    menu->popup(globalPosition);
}

}  // namespace dovede::app
