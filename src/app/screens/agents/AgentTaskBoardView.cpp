/*
 * Turns the store's board display into one of three stacked pages: loading lanes, a state panel,
 * or the ready lanes with a detail column. The bridge's change signal leads to render, which stops
 * early unless the store's build count moved, picks the page and then updates the expanded sheet.
 * Selections and filters of time go the other way, to the store, and show here once a render reads
 * the result; expand alone opens the sheet directly. Lanes, column and sheet share one calendar,
 * and one timer tells the ages again at the soonest change.
 */
#include "app/screens/agents/AgentTaskBoardView.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/notices/StoreErrorNotice.hpp"
#include "app/platform/StoreBridge.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/screens/agents/AgentControlStates.hpp"
#include "app/screens/agents/AgentDoneLaneTitle.hpp"
#include "app/screens/agents/AgentLaneTitle.hpp"
#include "app/screens/agents/AgentLaneView.hpp"
#include "app/screens/agents/AgentTaskSheet.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/time/ZonedCalendar.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

using namespace AgentBoardParts;

namespace {

// Fits the lanes to the row as the main board does (BoardColumnPolicy::fittedLaneWidth):
// they narrow with the board, beside an open detail column too, down to the least width,
// and only a board narrower than that scrolls them sideways. Shows the row's sideways bar
// only while the board is narrower than its lanes: left to the scroll area, a bar shown
// while the board was laid out narrower for a moment (before the window took its size, or
// beside a detail column that has gone) stays until the area's queued check comes round,
// and a picture or a first frame taken before that shows a bar under lanes that fit.
class SidewaysBarKeeper final : public QObject {
public:
    // The area is the parent, so the keeper lives as long as the area it watches. It does not own
    // the lanes; they are children of the row inside that area. It runs keep at once, so the row
    // must be filled and set on the area before.
    SidewaysBarKeeper(QScrollArea* area, QWidget* row, std::vector<AgentLaneView*> lanes)
        : QObject(area), area_(area), row_(row), lanes_(std::move(lanes)) {
        area->installEventFilter(this);
        row->installEventFilter(this);
        keep();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Two things can change the outcome: the area gets another width, or the row's contents
        // ask for a new layout. The filter only watches, so it returns false and the events go on
        // to their widgets.
        if ((watched == area_ && event->type() == QEvent::Resize) ||
            (watched == row_ && event->type() == QEvent::LayoutRequest)) {
            keep();
        }
        return false;
    }

private:
    void keep() {
        const int width =
            static_cast<int>(BoardColumnPolicy::fittedLaneWidth(area_->width(), lanes_.size(), AgentLaneView::fullWidth));
        bool resized = false;
        for (AgentLaneView* lane : lanes_) {
            // A fixed width is both minimum and maximum, so the maximum tells the width set last.
            // Setting it again would be wasted work; setting a new one makes the row ask for
            // layout, which leads back here once, finds the widths equal and ends.
            if (lane->maximumWidth() == width) continue;
            lane->setFixedWidth(width);
            resized = true;
        }
        // The row's layout is brought up to date now, so the hint read next counts the lanes at
        // their new widths and not at the old ones.
        if (resized && row_->layout() != nullptr) row_->layout()->activate();
        // Three lanes at the full 318 with two gaps of 16 need 3 × 318 + 2 × 16 = 986 points, so
        // an area of 986 or wider has its bar switched off.
        const bool fits = row_->minimumSizeHint().width() <= area_->width();
        area_->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }

    QScrollArea* area_;
    QWidget* row_;
    std::vector<AgentLaneView*> lanes_;
};

// Puts the lanes side by side in a sideways scroll area. The lanes come without a parent and
// belong to the row from here on; the caller's vector only keeps pointers to them.
QScrollArea* lanesRow(QWidget* parent, const char* name, std::vector<AgentLaneView*>& lanes) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // No stop of the Tab chain: the cards in it are.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The sideways bar in the kit's thin, faint look; set on the bar alone so the lanes'
    // own lists keep theirs.
    scroll->horizontalScrollBar()->setStyleSheet(QuietScrollArea::barStyle());
    auto* row = new QWidget(scroll);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(16);
    for (AgentLaneView* lane : lanes) {
        lane->setParent(row);
        layout->addWidget(lane);
    }
    // Takes the width left over, so lanes at their fixed width stay together at the left.
    layout->addStretch(1);
    scroll->setWidget(row);
    // The lanes lie on the window's backdrop: the area fills what it is given unless told.
    row->setAutoFillBackground(false);
    // Comes last because its constructor measures the finished row; the area owns it, so no
    // pointer is kept.
    new SidewaysBarKeeper(scroll, row, lanes);
    return scroll;
}

// Content that is not a list of cards gives no entries, and noteOf gives a note only for empty
// content, so a lane gets cards or a note and not both. Each card is copied into its entry, so the
// lane does not depend on how long the store's display lives.
std::vector<AgentLaneView::Entry> entriesOf(const AgentLaneContent<AgentCardDisplay>& content) {
    std::vector<AgentLaneView::Entry> entries;
    if (const auto* cards = std::get_if<AgentLaneContent<AgentCardDisplay>::Cards>(&content.value)) {
        entries.reserve(cards->cards.size());
        for (const auto& card : cards->cards) entries.push_back({*card, std::nullopt});
    }
    return entries;
}

std::vector<AgentLaneView::Entry> entriesOf(const AgentLaneContent<AgentDoneCardDisplay>& content) {
    std::vector<AgentLaneView::Entry> entries;
    if (const auto* cards = std::get_if<AgentLaneContent<AgentDoneCardDisplay>::Cards>(&content.value)) {
        entries.reserve(cards->cards.size());
        // A done card brings its evidence along, which the other lanes leave out.
        for (const auto& done : cards->cards) entries.push_back({done->card, done->evidence});
    }
    return entries;
}

template <typename Card>
std::optional<std::string> noteOf(const AgentLaneContent<Card>& content) {
    if (const auto* empty = std::get_if<typename AgentLaneContent<Card>::Empty>(&content.value)) return empty->note;
    return std::nullopt;
}

QToolButton* columnButton(std::string_view title, std::string_view symbolName, const QColor& color, QWidget* parent,
                          const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(Symbols::tinted(symbolName, 14, color)));
    button->setIconSize(QSize(14, 14));
    // The button has only an icon, so its title has to be given as the tooltip and as the
    // accessible name.
    PlainToolTip::set(button, qt(title));
    button->setAccessibleName(qt(title));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 10px; padding: 8px; }")
                              .arg(Theme::inset().name(QColor::HexArgb)));
    return button;
}

}  // namespace

// Builds the three pages once, connects the lanes and the bridge, and renders the current display
// before it returns. The lanes of the ready page are made empty here and filled by renderReady.
// The detail column and the sheet are not made until a task needs them.
AgentTaskBoardView::AgentTaskBoardView(const AgentBoardStores& stores, AgentTaskDetailView::AttachmentRowFactory attachmentRow,
                                       AgentTaskDetailView::LinkOpener openLink, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      attachmentRow_(std::move(attachmentRow)),
      openLink_(std::move(openLink)),
      bridge_(new StoreBridge(stores_.notifications, AgentBoardStores::fields(), this)),
      states_(new AgentControlStates(stores_.agents, stores_.tasks, this)) {
    setObjectName("agentTaskBoard");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setColor(this, Theme::ink());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(10);
    // A refusal is said on this board as on the You board, whatever board it came from.
    notice_ = new StoreErrorNotice(stores_.lastError, QStringLiteral("agentBoardNotice"), this, stores_.notifications);
    root->addWidget(notice_);
    pages_ = new QStackedWidget(this);
    root->addWidget(pages_);

    // Placeholder lanes, read as one element: the loading sentence.
    const std::array<std::pair<const char*, int>, 3> placeholders{{{"Backlog", 2}, {"In Progress", 1}, {"Done", 1}}};
    for (const auto& [title, count] : placeholders) {
        // With no count the title shows its busy bar. These lanes are separate from the ready ones
        // and keep their placeholders for good, so going back to loading only switches the page.
        auto* lane = new AgentLaneView(new AgentLaneTitle(title, std::nullopt));
        lane->showPlaceholders(count);
        loadingLanes_.push_back(lane);
    }
    loading_ = lanesRow(pages_, "agentBoardLoading", loadingLanes_);
    pages_->addWidget(loading_);

    stateHolder_ = new QWidget(pages_);
    stateHolder_->setObjectName("agentBoardStateHolder");
    auto* holderLayout = new QVBoxLayout(stateHolder_);
    holderLayout->setContentsMargins(0, 72, 0, 0);
    pages_->addWidget(stateHolder_);

    ready_ = new QWidget(pages_);
    ready_->setObjectName("agentBoardReady");
    pages_->addWidget(ready_);
    auto* readyColumn = new QVBoxLayout(ready_);
    readyColumn->setContentsMargins(0, 0, 0, 0);
    readyColumn->setSpacing(12);
    banner_ = new QLabel(ready_);
    banner_->setObjectName("staleBanner");
    banner_->setTextFormat(Qt::PlainText);
    banner_->setFont(Theme::font(13));
    banner_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 13px; padding: 6px 12px; }")
                               .arg(Theme::inkSoft().name(QColor::HexArgb), Theme::canvas().name(QColor::HexArgb)));
    banner_->hide();
    // The banner must stay the first item of this layout and the lanes' row the second:
    // renderColumn finds the row by index 1. A hidden banner keeps its place.
    readyColumn->addWidget(banner_, 0, Qt::AlignLeft);
    auto* content = new QHBoxLayout();
    content->setSpacing(16);
    backlogTitle_ = new AgentLaneTitle("Backlog", 0);
    progressTitle_ = new AgentLaneTitle("In Progress", 0);
    // The chosen window goes to the store only; the title gets its new state from renderReady with
    // the rest of the lane.
    doneTitle_ = new AgentDoneLaneTitle([this](AgentDoneWindow window) { stores_.agents.setAgentDoneWindow(window); });
    // The order is fixed: renderReady fills index 0 with the backlog, 1 with the work in progress
    // and 2 with the done tasks.
    lanes_ = {new AgentLaneView(backlogTitle_), new AgentLaneView(progressTitle_), new AgentLaneView(doneTitle_)};
    for (AgentLaneView* lane : lanes_) {
        connect(lane, &AgentLaneView::selectRequested, this,
                [this](const WorkItemID& id) { stores_.agents.selectAgentTask(id); });
        connect(lane, &AgentLaneView::expandRequested, this, [this](const WorkItemID& id) {
            // The task is selected before the sheet opens, so the store already knows the
            // selection when expand asks it for the display.
            stores_.agents.selectAgentTask(id);
            expand(id);
        });
    }
    lanesScroll_ = lanesRow(ready_, "agentBoardLanes", lanes_);
    content->addWidget(lanesScroll_, 1);
    readyColumn->addLayout(content, 1);

    connect(bridge_, &StoreBridge::changed, this, [this] { render(false); });
    // Forced, so the first display is laid out whatever its build count is.
    render(true);
    // Set only after the first render, so that render cannot count as losing a selection.
    shownOnce_ = true;
}

AgentTaskBoardView::~AgentTaskBoardView() {
    // The sheet is a child of the window and not of this view, so it would outlive the board if it
    // were not deleted here. deleteLater also allows for a board destroyed while the sheet handles
    // an event.
    if (sheet_) sheet_->deleteLater();
}

void AgentTaskBoardView::setMotionScheduler(Scheduler* scheduler) { doneTitle_->setScheduler(scheduler); }

void AgentTaskBoardView::refresh() { render(false); }

QString AgentTaskBoardView::form() const {
    if (pages_->currentWidget() == loading_) return QStringLiteral("loading");
    if (pages_->currentWidget() == stateHolder_) return QStringLiteral("state");
    return QStringLiteral("ready");
}

// Keeps one calendar and makes a new one only when the time zone or the locale differs. Without a
// locale source it uses en_US. Lanes hold a pointer to the calendar, so renderReady calls this
// before it fills them.
const ZonedCalendar& AgentTaskBoardView::calendar(const AgentBoardDisplay& display) {
    const std::string locale = stores_.locale ? stores_.locale() : std::string("en_US");
    if (!calendar_ || !(calendarZone_ == display.timeZone) || calendarLocale_ != locale) {
        calendar_ = std::make_unique<ZonedCalendar>(display.timeZone, locale);
        calendarZone_ = display.timeZone;
        calendarLocale_ = locale;
    }
    return *calendar_;
}

void AgentTaskBoardView::render(bool force) {
    // A change of the open project closes the expanded sheet.
    const ProjectID project = stores_.activeProject ? stores_.activeProject() : ProjectID("");
    // Stands before the build check, so a change of project closes the sheet even when the board's
    // display was not rebuilt. The first render has no last project and closes nothing.
    if (lastProject_ && *lastProject_ != project) closeExpanded();
    lastProject_ = project;

    const AgentBoardDisplay& display = stores_.agents.agentBoardDisplay();
    const std::int64_t build = stores_.agents.agentBoardBuildCount();
    // The store rebuilds its display only when the board's inputs changed; nothing new,
    // nothing laid out.
    if (!force && build == seenBuild_) return;
    seenBuild_ = build;
    ++renders_;

    std::visit(Overloaded{
                   [&](const AgentBoardAvailabilityDisplay::Loading& loading) {
                       loading_->setAccessibleName(qt(loading.spoken));
                       pages_->setCurrentWidget(loading_);
                   },
                   [&](const AgentReadyBoardDisplay& ready) { renderReady(display, ready); },
                   [&](const auto& notReady) {
                       // The lock stands for the remaining case of the not-ready states; the other
                       // two choose their own symbol below.
                       std::string_view symbolName = "lock";
                       using Case = std::decay_t<decltype(notReady)>;
                       if constexpr (std::is_same_v<Case, AgentBoardAvailabilityDisplay::Unavailable>) {
                           symbolName = "exclamationmark.circle";
                       } else if constexpr (std::is_same_v<Case, AgentBoardAvailabilityDisplay::UpdateRequired>) {
                           symbolName = "arrow.down.circle";
                       }
                       // The old panel goes first, then the row and the stretch that placed it;
                       // left in the layout they would add up with each new state. On the first
                       // showing there is no panel, and deleting null does nothing.
                       delete statePanel_;
                       auto* holderLayout = static_cast<QVBoxLayout*>(stateHolder_->layout());
                       while (QLayoutItem* item = holderLayout->takeAt(0)) delete item;
                       auto* panel = new RoundedPanel({BoardLanePanel::fill(), Qt::transparent, 24,
                                                       Theme::whiteStroke(0.16), 1},
                                                      stateHolder_);
                       panel->setObjectName("agentBoardStatePanel");
                       // 340 points of text at most and 32 of margin on each side: 404.
                       panel->setMaximumWidth(340 + 64);
                       auto* column = new QVBoxLayout(panel);
                       column->setContentsMargins(32, 28, 32, 28);
                       column->setSpacing(12);
                       auto* icon = symbol(symbolName, 22, Theme::accent(), panel);
                       // A radius of 24 on a 48-point square makes the background a circle.
                       icon->setFixedSize(48, 48);
                       icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 24px;")
                                               .arg(Theme::inset().name(QColor::HexArgb)));
                       column->addWidget(icon, 0, Qt::AlignHCenter);
                       auto* title = label(notReady.title, 17, QFont::DemiBold, Theme::ink(), panel, true);
                       title->setObjectName("stateTitle");
                       title->setAlignment(Qt::AlignHCenter);
                       column->addWidget(title);
                       auto* detail = label(notReady.detail, 13, QFont::Normal, Theme::inkSoft(), panel, true);
                       detail->setObjectName("stateDetail");
                       detail->setAlignment(Qt::AlignHCenter);
                       column->addWidget(detail);
                       panel->setAccessibleName(qt(notReady.title) + QStringLiteral(", ") + qt(notReady.detail));
                       // Centred between stretches, not by alignment: an aligned item is
                       // given the height its wrapped text needs across the whole holder,
                       // less than it needs at the panel's narrower width.
                       auto* holder = static_cast<QVBoxLayout*>(stateHolder_->layout());
                       auto* centred = new QHBoxLayout;
                       centred->addStretch(1);
                       centred->addWidget(panel);
                       centred->addStretch(1);
                       holder->addLayout(centred);
                       // Takes the height below the panel, which so stays under the holder's
                       // 72-point top margin instead of being centred down the page.
                       holder->addStretch(1);
                       statePanel_ = panel;
                       pages_->setCurrentWidget(stateHolder_);
                   },
               },
               display.availability.value);

    // A selection that became none asks the store to reconcile its own; the first
    // showing runs no handler.
    const AgentReadyBoardDisplay* ready = display.ready();
    const std::optional<WorkItemID> selected =
        ready && ready->selected ? std::optional<WorkItemID>(ready->selected->taskID) : std::nullopt;
    // A board that stops being ready counts as well: with a task selected and then a loading
    // display, selected is empty and the store is asked.
    const bool lostSelection = shownOnce_ && lastSelected_.has_value() && !selected.has_value();
    // Stored before the store is asked below. If reconciling leads to another render, that one
    // finds no earlier selection and does not ask again.
    lastSelected_ = selected;
    renderSheet(display);
    // The last step, because the store may change its display in answer and nothing after this
    // reads the reference taken above.
    if (lostSelection) stores_.agents.reconcileAgentSelection();
}

// Fills the lanes first, then sets the timer, the selection and the detail column. Each step needs
// the one before: the timer reads the ages of the cards just built, and the column shows the task
// selected in this same display.
void AgentTaskBoardView::renderReady(const AgentBoardDisplay& display, const AgentReadyBoardDisplay& ready) {
    pages_->setCurrentWidget(ready_);
    banner_->setVisible(ready.staleBanner.has_value());
    if (ready.staleBanner) banner_->setText(qt(*ready.staleBanner));
    if (ready.staleBanner) banner_->setAccessibleName(qt(*ready.staleBanner));
    const ZonedCalendar& zoned = calendar(display);
    const auto& lanes = ready.lanes;
    // The board's clock reading moves on a slow timer; the ages are told from the clock's
    // own reading when it is later.
    const Instant now = stores_.clock ? std::max(display.asOf, stores_.clock->now()) : display.asOf;
    // A lane's count comes from the display and not from the cards built, so it is right while
    // most cards are still waiting to be scrolled to.
    backlogTitle_->setLane(lanes.backlog.title, lanes.backlog.count());
    progressTitle_->setLane(lanes.inProgress.title, lanes.inProgress.count());
    doneTitle_->setLane(lanes.done);
    lanes_[0]->setContent(entriesOf(lanes.backlog.content), noteOf(lanes.backlog.content), now, &zoned);
    lanes_[1]->setContent(entriesOf(lanes.inProgress.content), noteOf(lanes.inProgress.content), now, &zoned);
    lanes_[2]->setContent(entriesOf(lanes.done.content), noteOf(lanes.done.content), now, &zoned);
    scheduleRetelling();
    const std::optional<WorkItemID> selected =
        ready.selected ? std::optional<WorkItemID>(ready.selected->taskID) : std::nullopt;
    // Cards built by setContent above still took the lane's former selection; this gives the new
    // one to the whole lane and keeps it for cards built later.
    for (AgentLaneView* lane : lanes_) lane->setSelected(selected);
    renderColumn(display, ready);
}

// Sets one timer for the earliest change of an age over all lanes. If lanes report changes in 40
// and 55 seconds, it runs after 40 and retell then asks again.
void AgentTaskBoardView::scheduleRetelling() {
    // The earlier timer is cancelled first, even if no new one follows, so repeated renders do not
    // leave several running.
    retelling_.cancel();
    if (!stores_.clock) return;
    const Instant now = stores_.clock->now();
    std::optional<Instant> soonest;
    for (AgentLaneView* lane : lanes_) {
        if (const auto next = lane->nextAgeChange(now); next && (!soonest || *next < *soonest)) soonest = next;
    }
    if (!soonest) return;
    retelling_ = stores_.clock->schedule(soonest->secondsSince(now), [this] { retell(); });
}

void AgentTaskBoardView::retell() {
    // Away from the ready page the chain of timers ends here; the next renderReady starts it
    // again.
    if (pages_->currentWidget() != ready_ || !stores_.clock) return;
    const Instant now = stores_.clock->now();
    // Only the ages on the built cards change; the entries, their order and the detail column stay
    // as the last render left them.
    for (AgentLaneView* lane : lanes_) lane->retell(now);
    scheduleRetelling();
}

// The column and the sheet each get a view of their own from here, but both work on the same
// states_ object. The view has no parent yet, so the caller has to place it.
AgentTaskDetailView* AgentTaskBoardView::makeDetail() {
    return new AgentTaskDetailView(stores_.agents, stores_.selection, *states_, attachmentRow_, openLink_);
}

void AgentTaskBoardView::renderColumn(const AgentBoardDisplay& display, const AgentReadyBoardDisplay& ready) {
    const auto card = ready.selected ? ready.card(ready.selected->taskID) : std::nullopt;
    if (!card) {
        // The column is hidden and kept, so the next selection reuses it with its detail view.
        if (column_ != nullptr) column_->hide();
        return;
    }
    if (column_ == nullptr) {
        column_ = new QWidget(ready_);
        column_->setObjectName("agentDetailColumn");
        column_->setFixedWidth(360);
        auto* outer = new QVBoxLayout(column_);
        outer->setContentsMargins(0, 0, 0, 0);
        columnPanel_ = new RoundedPanel({Theme::color(DovedeColor::quiet, 0.9), Theme::canvas(), 24,
                                         Theme::color(DovedeColor::ink, 0.08), 1},
                                        column_);
        outer->addWidget(columnPanel_);
        auto* column = new QVBoxLayout(columnPanel_);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(12);
        auto* header = new QHBoxLayout();
        header->addStretch(1);
        auto* expandButton = columnButton(AgentBoardLook::expandDetailsTitle, "arrow.up.left.and.arrow.down.right",
                                          Theme::accent(), columnPanel_, "expandDetails");
        auto* closeButton = columnButton(AgentBoardLook::closeDetailsTitle, "xmark", Theme::inkSoft(), columnPanel_,
                                         "closeDetails");
        connect(expandButton, &QToolButton::clicked, this, [this] {
            // Asks for the card when clicked, because the column is built once and shows different
            // tasks over time.
            if (columnDetail_ && columnDetail_->card()) expand(columnDetail_->card()->id);
        });
        // Closing clears the selection in the store; the column hides when a render finds no
        // selected card.
        connect(closeButton, &QToolButton::clicked, this, [this] { stores_.agents.selectAgentTask(std::nullopt); });
        header->addWidget(expandButton);
        header->addWidget(closeButton);
        column->addLayout(header);
        columnDetail_ = makeDetail();
        columnDetail_->setParent(columnPanel_);
        column->addWidget(columnDetail_, 1);
        // Index 1 is the row with the lanes, after the banner. The column is added behind the
        // lanes' scroll area, which has the stretch and gives up the column's 360 points.
        auto* content = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(ready_->layout())->itemAt(1)->layout());
        content->addWidget(column_);
    }
    // The eyebrow is made again only when the state differs from the one shown. Renders that
    // change other parts of the task leave it in place.
    if (!columnState_ || *columnState_ != std::optional<AgentStateDisplay>(card->state)) {
        columnState_ = card->state;
        auto* header = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(columnPanel_->layout())->itemAt(0)->layout());
        if (columnEyebrow_ != nullptr) {
            // The old eyebrow is hidden at once, since it stays a child of the panel until the
            // event loop deletes it and would otherwise show under the new one.
            header->removeWidget(columnEyebrow_);
            columnEyebrow_->hide();
            columnEyebrow_->deleteLater();
        }
        columnEyebrow_ = eyebrow(card->state, columnPanel_);
        // Position 0 puts it before the stretch and the two buttons, which stay at the right.
        header->insertWidget(0, columnEyebrow_, 1);
    }
    columnDetail_->setTask(*card, ready.selected->detail, display.asOf, calendar(display));
    column_->show();
}

void AgentTaskBoardView::expand(const WorkItemID& id) {
    // Set before anything is rendered: renderSheet returns at once without both an id and a sheet.
    expandedID_ = id;
    // With a sheet already open the code goes past this block, and the same sheet is filled with
    // the other task.
    if (!sheet_) {
        auto* sheet = new AgentTaskSheet(makeDetail(), window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        // However the sheet ends, the id is cleared with it, so later renders do not ask the store
        // for a task no longer expanded.
        connect(sheet, &QDialog::finished, this, [this] { expandedID_.reset(); });
        sheet_ = sheet;
        // Filled before it opens, so it first appears with the task and its size can follow from
        // the contents.
        renderSheet(stores_.agents.agentBoardDisplay());
        sheet->open();
        return;
    }
    renderSheet(stores_.agents.agentBoardDisplay());
}

void AgentTaskBoardView::closeExpanded() {
    // The id goes before the sheet closes, so a render set off by the closing finds nothing to
    // show and returns.
    expandedID_.reset();
    if (sheet_) sheet_->close();
}

// Runs after the page has been updated and on each expand. The store is asked for the expansion by
// id every time, so the sheet does not depend on the task being the selected one.
void AgentTaskBoardView::renderSheet(const AgentBoardDisplay& display) {
    if (!expandedID_ || !sheet_) return;
    const auto expansion = stores_.agents.agentTaskExpansion(*expandedID_);
    if (!expansion) {
        // The task can no longer be shown: the sheet goes.
        closeExpanded();
        return;
    }
    sheet_->showExpansion(expansion, display.asOf, calendar(display));
}

}  // namespace dovede::app
