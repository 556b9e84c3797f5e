/*
 * Shows the workspace as lanes of cards and sends what the user does there back to the store.
 * Store changes reach refresh through the bridge; it keeps one widget per work item in cards_,
 * hands those widgets to the lanes, and records in each lane which IDs it shows. Drops and card
 * actions go to the store rather than to the widgets, so a later refresh brings their result on
 * screen. Clearing Done runs through clearRunner_, whose celebration supplies the displayed
 * columns and the confetti, and needs the cards' frames measured after layout has settled.
 */
#include "core/stores/deletion/DeletionStore.hpp"
#include "app/views/board/MomentumBoardView.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/platform/StoreBridge.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "app/views/board/BoardColumnHeader.hpp"
#include "app/views/board/BoardColumnItemsView.hpp"
#include "app/views/board/BoardLanePanel.hpp"
#include "app/views/board/CollectiveCapsule.hpp"
#include "app/views/board/MomentumCardView.hpp"
#include "app/views/board/ColumnCreateTaskButton.hpp"
#include "app/views/kit/DoneClearConfettiOverlay.hpp"
#include "app/views/kit/DovedeTooltipBubble.hpp"
#include "app/views/kit/QuietScrollArea.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/BoardColumnPolicy.hpp"
#include "core/projections/BoardDeletePolicy.hpp"
#include "core/projections/BoardDropPolicy.hpp"
#include "core/projections/WorkSurfacePolicy.hpp"
#include "core/stores/ClearSequenceRunner.hpp"
#include "core/stores/DoneClearCelebration.hpp"
#include "core/stores/WorkspaceStore.hpp"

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
    // The mask is first set at the viewport's next resize. As a child of the area, the filter is
    // destroyed with it, so callers need not keep the pointer.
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
    // Must come after setWidget, because that call is what switches the fill on.
    widget->setAutoFillBackground(false);
}

// The clear tooltip comes and goes with the header's own hover easing, and sits this far
// in from the lane's top-trailing corner.
constexpr double clearTooltipSeconds = 0.12;
// Qt's y axis points down, so -28 lifts the bubble: with the corner at (300, 40), its body's
// top-right goes to (262, 12).
constexpr int clearTooltipOffsetX = -38;
constexpr int clearTooltipOffsetY = -28;

constexpr std::array boardLanes{WorkLane::backlog, WorkLane::inProgress, WorkLane::done};

}  // namespace

// Order matters here: the lanes and the tooltip exist before setReduceMotion hands them a
// scheduler, and the runner exists before its observer is attached. The first refresh comes last
// and fills the empty lanes from the store.
MomentumBoardView::MomentumBoardView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), store_(store), bridge_(new StoreBridge(store, WorkspaceViewFields::board(), this)), scroll_(transparentScrollArea(this)) {
    setObjectName("momentumBoard");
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
    // The lanes scroll sideways (wheel, touchpad) without a bar of their own.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);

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
        new RoundedViewportClip(cardsScroll, BoardColumnPolicy::listClipRadius);
        // Created without a parent; setScrolledWidget then gives it to the scroll area, which owns
        // it from there.
        auto* items = new BoardColumnItemsView(
            lane, [this](WorkLane target, std::span<const DropItem> dropped) { handleDrop(target, dropped); });
        setScrolledWidget(cardsScroll, items);
        if (lane == WorkLane::done) {
            items->setDeleteDropHandler([this](std::span<const DropItem> dropped) { handleDeleteDrop(dropped); });
        }
        connect(items, &BoardColumnItemsView::createTaskRequested, this,
                [this](WorkLane target) { store_.openTaskCreator(target); });
        column->addWidget(cardsScroll, 1);
        rowLayout->addWidget(panel);
        // The two empty lists are the shown IDs; the first refresh compares against them, so a
        // lane that starts with no cards skips setCards.
        lanes_.push_back(Lane{lane, panel, header, items, {}, {}});
    }
    rowLayout->addStretch(1);
    setScrolledWidget(scroll_, row);

    // The confetti lies over the lanes, in the board's own coordinates, and lets every
    // click through.
    overlay_ = new DoneClearConfettiOverlay(store_.scheduler(), this);
    overlay_->setObjectName("doneClearConfetti");
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_->raise();
    clearTooltip_ = new DovedeTooltipBubble(clearTooltipSeconds, this);
    clearTooltip_->setObjectName("clearTooltip");
    clearTooltip_->setText("Clear completed tasks");
    setReduceMotion(false);
    clearRunner_ = std::make_unique<ClearSequenceRunner>(store_.scheduler(), [this] { store_.deletion().clearCompletedItems(); });
    clearRunner_->celebration().setChangeObserver([this] {
        overlay_->setBursts(clearRunner_->celebration().bursts());
        refresh();
        // The cards still to go have moved up into the room the others left; the next
        // burst starts from where they are now.
        if (clearRunner_->isClearing()) {
            // Layout changes are posted, not done at once, so the cards may still report their old
            // positions here. Flushing the pending layout requests first lets the frames below
            // hold the new ones.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            reportDoneFrames();
        }
    });

    connect(bridge_, &StoreBridge::changed, this, [this] { refresh(); });
    refresh();
}

MomentumBoardView::~MomentumBoardView() {
    // The sequence must not redraw a board that is going away.
    clearRunner_->celebration().setChangeObserver({});
    // placeClearTooltip may have made the bubble a child of the window, in which case destroying
    // the board's own children would leave it behind.
    delete clearTooltip_.data();
}

// Sets the easing of headers, create buttons and tooltip by giving them the store's scheduler, or
// null under reduced motion. The flag is kept as well, since cardMotion and
// beginClearCompletedTasks read it later.
void MomentumBoardView::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    Scheduler* scheduler = reduceMotion ? nullptr : &store_.scheduler();
    for (const auto& lane : lanes_) {
        lane.header->setScheduler(scheduler);
        if (auto* button = lane.items->createButton()) button->setScheduler(scheduler);
    }
    if (clearTooltip_) clearTooltip_->setScheduler(scheduler);
}

DovedeTooltipBubble* MomentumBoardView::clearTooltip() const { return clearTooltip_.data(); }

void MomentumBoardView::setClearTooltipLane(std::optional<WorkLane> lane) {
    // Stored first, because placeClearTooltip reads it. With no lane the bubble is not moved, just
    // told that it is no longer presented.
    clearTooltipLane_ = lane;
    if (!clearTooltip_) return;
    if (lane) placeClearTooltip();
    clearTooltip_->setPresented(lane.has_value());
}

void MomentumBoardView::placeClearTooltip() {
    if (!clearTooltipLane_ || !clearTooltip_) return;
    // The bubble reaches above the lane's top, out of the board, so it is drawn by the
    // window the board sits in now.
    QWidget* host = window();
    if (clearTooltip_->parentWidget() != host) {
        clearTooltip_->setParent(host);
        // Changing a widget's parent hides it in Qt, so a bubble already presented has to be shown
        // again.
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

// The steps have a fixed order: the tooltip goes, Done scrolls into view, the cards' frames are
// taken, and the runner begins. Scrolling moves the cards in board coordinates, so frames taken
// before it would no longer match them.
void MomentumBoardView::beginClearCompletedTasks() {
    setClearTooltipLane(std::nullopt);
    // The celebration plays over the Done lane: on a board narrower than its lanes, that
    // lane comes into view first, so the cards fly out where the person sees them.
    for (const auto& lane : lanes_) {
        if (lane.lane == WorkLane::done) scroll_->ensureWidgetVisible(lane.panel, 0, 0);
    }
    reportDoneFrames();
    clearRunner_->begin(store_.boardColumns(), celebrationsEnabled_(), reduceMotion_);
}

// Measures the cards of the Done lane, active and blocked, as the last refresh listed them, in the
// board's coordinates. The overlay covers the board from its origin, so the same numbers fit it: a
// card at (620, 80) in the board is at (620, 80) in the overlay.
void MomentumBoardView::reportDoneFrames() {
    DoneClearItemFrames frames;
    for (const auto& lane : lanes_) {
        if (lane.lane != WorkLane::done) continue;
        for (const auto* ids : {&lane.shownActive, &lane.shownBlocked}) {
            for (const auto& itemID : *ids) {
                const auto* widget = card(itemID);
                // An ID without a card, or a card that is hidden, gets no frame. isVisible stays
                // true for a card merely scrolled out of view, so those are reported too.
                if (widget == nullptr || !widget->isVisible()) continue;
                const QPoint origin = widget->mapTo(this, QPoint(0, 0));
                frames.report(itemID, BoardRect{double(origin.x()), double(origin.y()), double(widget->width()),
                                                double(widget->height())});
            }
        }
    }
    clearRunner_->celebration().setItemFrames(std::move(frames));
}

// Qt also sends this when a parent is hidden, so the runner's tearDown is called then as well.
void MomentumBoardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    clearRunner_->tearDown();
}

BoardColumnItemsView* MomentumBoardView::columnItems(WorkLane lane) const {
    for (const auto& entry : lanes_) {
        if (entry.lane == lane) return entry.items;
    }
    return nullptr;
}

BoardColumnHeader* MomentumBoardView::columnHeader(WorkLane lane) const {
    for (const auto& entry : lanes_) {
        if (entry.lane == lane) return entry.header;
    }
    return nullptr;
}

// Looks up without inserting, unlike cards_[item.id] in refresh, which creates an entry. Null
// means the item has no card on the board.
MomentumCardView* MomentumBoardView::card(const WorkItemID& itemID) const {
    const auto found = cards_.find(itemID);
    return found == cards_.end() ? nullptr : found->second;
}

// Brings the board in line with the store in passes: update or create the cards and note their
// places, let the lanes release the cards they lose, place the cards in their lanes, then retire
// cards whose item is gone. It reads the state afresh, so it can be called for any change, and a
// repeated call with the same state leaves the placement alone.
void MomentumBoardView::refresh() {
    const auto columns = clearRunner_ ? clearRunner_->celebration().displayedColumns(store_.boardColumns()) : store_.boardColumns();
    const auto binding = store_.activeSharedProjectBinding();
    const bool canClear = BoardDeletePolicy::canClearCompleted(binding);
    const bool clearing = clearRunner_ && clearRunner_->isClearing();
    const auto& selected = store_.selectedItemID();
    std::unordered_set<WorkItemID> present;
    // Asked once per refresh, not per card: each answer walks the whole project.
    const auto contextOnly = store_.contextOnlyWorkItemIDs();
    const bool collectiveBoard = binding && binding->boardMode == ProjectBoardMode::collective;
    const bool actionEnabled =
        WorkSurfacePolicy::collectiveCardActionEnabled(store_.activeAuthUserID(), store_.isSharedWorkspaceWorking());
    const auto creatorName = [this](const UUID& userID) { return store_.sharedMemberName(userID); };

    // A card that is already shown keeps its widget, wherever its task now stands.
    const auto cardFor = [&](const WorkItemCardProjection& item) {
        present.insert(item.id);
        auto*& widget = cards_[item.id];
        if (widget == nullptr) {
            widget = new MomentumCardView(item);
            // The handlers outlive item, which belongs to this refresh, so they capture a copy of
            // the ID.
            const WorkItemID itemID = item.id;
            connect(widget, &MomentumCardView::clicked, this, [this, itemID] { store_.selectItem(itemID); });
            connect(widget, &MomentumCardView::doubleClicked, this, [this, itemID] { Q_EMIT expandItemRequested(itemID); });
            connect(widget, &MomentumCardView::collectiveActionRequested, this,
                    [this, itemID](CollectiveTaskCardAction action) { store_.performCollectiveAction(itemID, action); });
        } else {
            widget->setItem(item);
        }
        widget->setSelected(selected == item.id);
        widget->setCanDrag(!contextOnly.contains(item.id));
        std::optional<CollectiveTaskCardPresentation> presentation;
        // Off a collective board, only context-only cards ask the store for a presentation. The
        // others pass an empty one, also when their widget is reused.
        if (collectiveBoard || contextOnly.contains(item.id)) presentation = store_.taskCardPresentation(item.id);
        const auto creatorLine = presentation ? presentation->creatorLine(creatorName) : std::nullopt;
        widget->setCollective(presentation, creatorLine, actionEnabled);
        widget->setUnshared(WorkSurfacePolicy::isSharedEditUnsent(store_.sharedEdits(), store_.activeProjectID(), item.id));
        return widget;
    };

    struct Placement {
        BoardColumnProjection shown;
        std::vector<MomentumCardView*> active;
        std::vector<MomentumCardView*> blocked;
        std::vector<WorkItemID> activeIDs;
        std::vector<WorkItemID> blockedIDs;
    };
    std::vector<Placement> placements;
    for (auto& lane : lanes_) {
        // A lane that the columns lack still gets a placement, with its own title and no cards, so
        // cards it held before leave it.
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const BoardColumnProjection& entry) { return entry.id == lane.lane; });
        Placement placement{column == columns.end() ? BoardColumnProjection{lane.lane, std::string(title(lane.lane)), {}, {}}
                                                    : *column,
                            {}, {}, {}, {}};
        for (const auto& item : placement.shown.activeItems) {
            placement.active.push_back(cardFor(item));
            placement.activeIDs.push_back(item.id);
        }
        for (const auto& item : placement.shown.blockedItems) {
            placement.blocked.push_back(cardFor(item));
            placement.blockedIDs.push_back(item.id);
        }
        placements.push_back(std::move(placement));
    }
    // Every lane lets its leaving cards go first, so a card moving between lanes is still
    // where it was when its picture is taken.
    for (std::size_t index = 0; index < lanes_.size(); ++index) {
        // A card moving from Backlog to Done is not in Backlog's kept set, so Backlog releases it
        // in this loop, before setCards hands it to Done in the next.
        std::unordered_set<const QWidget*> kept(placements[index].active.begin(), placements[index].active.end());
        kept.insert(placements[index].blocked.begin(), placements[index].blocked.end());
        lanes_[index].items->letGo(kept, cardMotion(lanes_[index].lane));
    }
    for (std::size_t index = 0; index < lanes_.size(); ++index) {
        auto& lane = lanes_[index];
        auto& placement = placements[index];
        lane.header->setColumn(placement.shown);
        lane.header->setClearState(canClear, clearing);
        // Cards are placed again when the IDs or their order change: A, B becoming B, A counts,
        // while a renamed task does not, as cardFor has already updated its widget.
        if (placement.activeIDs != lane.shownActive || placement.blockedIDs != lane.shownBlocked) {
            lane.items->setCards(placement.active, placement.blocked, cardMotion(lane.lane));
            // These lists must match what the lane shows: reportDoneFrames and handleDeleteDrop
            // read them to know which cards Done holds.
            lane.shownActive = std::move(placement.activeIDs);
            lane.shownBlocked = std::move(placement.blockedIDs);
        }
        showDeleteZone(lane, placement.shown);
    }

    showAvailablePill();

    // Runs after the lanes are filled, when the entries missing from present are in no lane's new
    // lists. erase returns the next entry, so the loop goes on from there; advancing the erased
    // iterator would be undefined.
    for (auto entry = cards_.begin(); entry != cards_.end();) {
        if (present.contains(entry->first)) {
            ++entry;
            continue;
        }
        // A card dropped on the delete zone is the source of the drag that is still
        // running while the store deletes its task; the card goes once that drag is over.
        entry->second->retire();
        entry = cards_.erase(entry);
    }
}

// An empty result means the cards change places without motion. During a clear, Done takes the
// celebration's card exit time, while the other lanes keep the time used for ordinary column
// changes.
std::optional<BoardColumnItemsView::CardMotion> MomentumBoardView::cardMotion(WorkLane lane) const {
    // Nothing moves for a board off screen or on a desktop that asks for reduced motion.
    if (reduceMotion_ || !isVisible()) return std::nullopt;
    const bool clearing = clearRunner_ && clearRunner_->isClearing();
    const double seconds = clearing && lane == WorkLane::done ? DoneClearCelebration::cardExitSeconds
                                                              : BoardColumnPolicy::displayedColumnsChangeSeconds;
    return BoardColumnItemsView::CardMotion{&store_.scheduler(), seconds};
}

void MomentumBoardView::showAvailablePill() {
    // The count builds the whole task surface: only a collective board asks for it.
    const auto binding = store_.activeSharedProjectBinding();
    const bool collective = binding && binding->boardMode == ProjectBoardMode::collective;
    const auto count = WorkSurfacePolicy::availableTaskCount(binding, collective ? store_.availableCollectiveTaskCount() : 0);
    // isHidden tells the pill's own state even while the whole board is off screen, where
    // isVisible would be false for a shown pill too.
    const bool wasShown = !availablePill_->isHidden();
    if (!count) {
        availablePill_->hide();
        // The lanes' height depends on whether the pill shows, so they are laid out again when
        // that changes, not when the number does.
        if (wasShown) layoutLanes();
        return;
    }
    availablePill_->setText(QString::fromStdString(WorkSurfacePolicy::availablePillText(*count)));
    availablePill_->setAccessibleName(QString::fromStdString(WorkSurfacePolicy::availablePillAccessibleName(*count)));
    availablePill_->updateGeometry();
    availablePill_->show();
    if (!wasShown) layoutLanes();
}

void MomentumBoardView::handleDrop(WorkLane lane, std::span<const DropItem> items) {
    const auto move = BoardDropPolicy::columnDrop(items, lane, [this](const WorkItemID& itemID) { return cards_.contains(itemID); });
    if (!move) {
        return;
    }
    store_.dropItem(move->itemID, move->lane);
}

// Asked both when deciding on the delete zone and when something is dropped on it, so the two
// follow one rule.
bool MomentumBoardView::canDeleteCompletedTask(const WorkItemID& itemID) const {
    return BoardDeletePolicy::canDeleteCompletedTask(store_.isContextOnlyWorkItem(itemID), store_.activeSharedProjectBinding(),
                                                     store_.countedResponsibility(itemID), store_.activeAuthUserID());
}

// Called for each lane at every refresh; whether the zone shows depends on the cards in column,
// while the gap is the one layoutLanes last worked out.
void MomentumBoardView::showDeleteZone(Lane& lane, const BoardColumnProjection& column) {
    const bool shown =
        BoardDeletePolicy::showsDeleteZone(column, [this](const WorkItemID& itemID) { return canDeleteCompletedTask(itemID); });
    lane.items->setDeleteZone(shown, deleteZoneGap_);
}

void MomentumBoardView::handleDeleteDrop(std::span<const DropItem> items) {
    // Only a card shown in Done that the user may delete goes; the selection stays.
    const auto itemID = BoardDeletePolicy::deleteZoneDrop(items, [this](const WorkItemID& candidate) {
        // Tested against the lists of the latest refresh at the moment of the drop, since the
        // board may have been redrawn while the drag was under way.
        const auto done = std::find_if(lanes_.begin(), lanes_.end(), [](const Lane& entry) { return entry.lane == WorkLane::done; });
        if (done == lanes_.end()) return false;
        const bool inDone = std::find(done->shownActive.begin(), done->shownActive.end(), candidate) != done->shownActive.end() ||
                            std::find(done->shownBlocked.begin(), done->shownBlocked.end(), candidate) != done->shownBlocked.end();
        return inDone && canDeleteCompletedTask(candidate);
    });
    if (itemID) store_.deletion().deleteCompletedItem(*itemID);
}

// Lanes are sized before the tooltip is placed, as its position comes from a lane's panel. The
// overlay is stretched over the board so that frames from reportDoneFrames fall where the cards
// are.
void MomentumBoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLanes();
    overlay_->setGeometry(rect());
    overlay_->raise();
    placeClearTooltip();
}

void MomentumBoardView::layoutLanes() {
    // The lanes fill the board's height, less the row's 12 points of bottom padding and
    // the pill over them when it shows.
    const int pillRoom = availablePill_->isHidden() ? 0 : availablePill_->sizeHint().height() + 10;
    // A board 600 high gives the lanes 588; with a pill 24 high showing, its 24 and the layout's
    // spacing of 10 come off too, leaving 554.
    const double lanesHeight = height() - 12 - pillRoom;
    const int columnHeight = static_cast<int>(BoardColumnPolicy::columnHeight(lanesHeight));
    const int dropHeight = static_cast<int>(BoardColumnPolicy::minimumDropHeight(lanesHeight));
    for (auto& lane : lanes_) {
        lane.panel->setFixedHeight(columnHeight);
        // The minimum height keeps the drop target tall in a lane with few cards or none.
        lane.items->setMinimumHeight(dropHeight);
    }
    deleteZoneGap_ = static_cast<int>(BoardDeletePolicy::deleteZoneGap(dropHeight));
    for (auto& lane : lanes_) {
        // Lanes without a zone are skipped; where there is one, the new gap is applied and its
        // shown state kept.
        if (lane.items->deleteZone() != nullptr) lane.items->setDeleteZone(lane.items->showsDeleteZone(), deleteZoneGap_);
    }
}

}  // namespace dovede::app
