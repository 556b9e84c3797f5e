#include "app/views/board/MomentumBoardView.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/platform/StoreBridge.hpp"
#include "app/views/board/BoardColumnHeader.hpp"
#include "app/views/board/BoardColumnItemsView.hpp"
#include "app/views/board/BoardLanePanel.hpp"
#include "app/views/board/CollectiveCapsule.hpp"
#include "app/views/board/MomentumCardView.hpp"
#include "app/views/kit/DoneClearConfettiOverlay.hpp"
#include "app/views/kit/Theme.hpp"
#include "core/projections/BoardColumnPolicy.hpp"
#include "core/projections/BoardDeletePolicy.hpp"
#include "core/projections/BoardDropPolicy.hpp"
#include "core/projections/WorkSurfacePolicy.hpp"
#include "core/stores/ClearSequenceRunner.hpp"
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

// Thin scroll bars in the ink's faint tone, over a clear track, so the lanes keep the
// window's backdrop and the bars do not read as a second frame.
QString scrollBarStyle() {
    const QColor handle = Theme::color(DovedeColor::ink, 0.2);
    const QString rgba = QString("rgba(%1, %2, %3, %4)")
                             .arg(handle.red())
                             .arg(handle.green())
                             .arg(handle.blue())
                             .arg(handle.alphaF(), 0, 'f', 3);
    return QString("QScrollArea { background: transparent; }"
                   "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                   "QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
                   "QScrollBar::handle { background: %1; border-radius: 3px; min-height: 28px; min-width: 28px; }"
                   "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                   "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(rgba);
}

QScrollArea* transparentScrollArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(scrollBarStyle());
    return area;
}

// QScrollArea fills the widget it is given; the board's content lies on the backdrop.
void setScrolledWidget(QScrollArea* area, QWidget* widget) {
    area->setWidget(widget);
    widget->setAutoFillBackground(false);
}

constexpr std::array boardLanes{WorkLane::backlog, WorkLane::inProgress, WorkLane::done};

}  // namespace

MomentumBoardView::MomentumBoardView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent), store_(store), bridge_(new StoreBridge(store, this)), scroll_(transparentScrollArea(this)) {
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
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
        column->addWidget(header);
        auto* cardsScroll = transparentScrollArea(panel);
        cardsScroll->setObjectName("boardLaneScroll." + laneName);
        cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    clearRunner_ = std::make_unique<ClearSequenceRunner>(store_.scheduler(), [this] { store_.clearCompletedItems(); });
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

    connect(bridge_, &StoreBridge::changed, this, [this] { refresh(); });
    refresh();
}

MomentumBoardView::~MomentumBoardView() {
    // The sequence must not redraw a board that is going away.
    clearRunner_->celebration().setChangeObserver({});
}

void MomentumBoardView::beginClearCompletedTasks() {
    reportDoneFrames();
    clearRunner_->begin(store_.boardColumns(), celebrationsEnabled_(), reduceMotion_);
}

void MomentumBoardView::reportDoneFrames() {
    DoneClearItemFrames frames;
    for (const auto& lane : lanes_) {
        if (lane.lane != WorkLane::done) continue;
        for (const auto* ids : {&lane.shownActive, &lane.shownBlocked}) {
            for (const auto& itemID : *ids) {
                const auto* widget = card(itemID);
                if (widget == nullptr || !widget->isVisible()) continue;
                const QPoint origin = widget->mapTo(this, QPoint(0, 0));
                frames.report(itemID, BoardRect{double(origin.x()), double(origin.y()), double(widget->width()),
                                                double(widget->height())});
            }
        }
    }
    clearRunner_->celebration().setItemFrames(std::move(frames));
}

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

MomentumCardView* MomentumBoardView::card(const WorkItemID& itemID) const {
    const auto found = cards_.find(itemID);
    return found == cards_.end() ? nullptr : found->second;
}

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
        if (collectiveBoard || contextOnly.contains(item.id)) presentation = store_.taskCardPresentation(item.id);
        const auto creatorLine = presentation ? presentation->creatorLine(creatorName) : std::nullopt;
        widget->setCollective(presentation, creatorLine, actionEnabled);
        widget->setUnshared(WorkSurfacePolicy::isSharedEditUnsent(store_.sharedEdits(), store_.activeProjectID(), item.id));
        return widget;
    };

    for (auto& lane : lanes_) {
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const BoardColumnProjection& entry) { return entry.id == lane.lane; });
        BoardColumnProjection shown = column == columns.end() ? BoardColumnProjection{lane.lane, std::string(title(lane.lane)), {}, {}}
                                                              : *column;
        std::vector<MomentumCardView*> active;
        std::vector<MomentumCardView*> blocked;
        std::vector<WorkItemID> activeIDs;
        std::vector<WorkItemID> blockedIDs;
        for (const auto& item : shown.activeItems) {
            active.push_back(cardFor(item));
            activeIDs.push_back(item.id);
        }
        for (const auto& item : shown.blockedItems) {
            blocked.push_back(cardFor(item));
            blockedIDs.push_back(item.id);
        }
        lane.header->setColumn(shown);
        lane.header->setClearState(canClear, clearing);
        if (activeIDs != lane.shownActive || blockedIDs != lane.shownBlocked) {
            lane.items->setCards(active, blocked);
            lane.shownActive = std::move(activeIDs);
            lane.shownBlocked = std::move(blockedIDs);
        }
        showDeleteZone(lane, shown);
    }

    showAvailablePill();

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

void MomentumBoardView::showAvailablePill() {
    // The count builds the whole task surface: only a collective board asks for it.
    const auto binding = store_.activeSharedProjectBinding();
    const bool collective = binding && binding->boardMode == ProjectBoardMode::collective;
    const auto count = WorkSurfacePolicy::availableTaskCount(binding, collective ? store_.availableCollectiveTaskCount() : 0);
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

void MomentumBoardView::handleDrop(WorkLane lane, std::span<const DropItem> items) {
    const auto move = BoardDropPolicy::columnDrop(items, lane, [this](const WorkItemID& itemID) { return cards_.contains(itemID); });
    if (!move) {
        return;
    }
    store_.setSelectedItemID(move->itemID);
    store_.moveItem(move->itemID, move->lane);
}

bool MomentumBoardView::canDeleteCompletedTask(const WorkItemID& itemID) const {
    return BoardDeletePolicy::canDeleteCompletedTask(store_.isContextOnlyWorkItem(itemID), store_.activeSharedProjectBinding(),
                                                     store_.countedResponsibility(itemID), store_.activeAuthUserID());
}

void MomentumBoardView::showDeleteZone(Lane& lane, const BoardColumnProjection& column) {
    const bool shown =
        BoardDeletePolicy::showsDeleteZone(column, [this](const WorkItemID& itemID) { return canDeleteCompletedTask(itemID); });
    lane.items->setDeleteZone(shown, deleteZoneGap_);
}

void MomentumBoardView::handleDeleteDrop(std::span<const DropItem> items) {
    // Only a card shown in Done that the user may delete goes; the selection stays.
    const auto itemID = BoardDeletePolicy::deleteZoneDrop(items, [this](const WorkItemID& candidate) {
        const auto done = std::find_if(lanes_.begin(), lanes_.end(), [](const Lane& entry) { return entry.lane == WorkLane::done; });
        if (done == lanes_.end()) return false;
        const bool inDone = std::find(done->shownActive.begin(), done->shownActive.end(), candidate) != done->shownActive.end() ||
                            std::find(done->shownBlocked.begin(), done->shownBlocked.end(), candidate) != done->shownBlocked.end();
        return inDone && canDeleteCompletedTask(candidate);
    });
    if (itemID) store_.deleteCompletedItem(*itemID);
}

void MomentumBoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLanes();
    overlay_->setGeometry(rect());
    overlay_->raise();
}

void MomentumBoardView::layoutLanes() {
    // The lanes fill the board's height, less the row's 12 points of bottom padding and
    // the pill over them when it shows.
    const int pillRoom = availablePill_->isHidden() ? 0 : availablePill_->sizeHint().height() + 10;
    const double lanesHeight = height() - 12 - pillRoom;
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
