/*
 * Shows the momentum page in a scroll area and rebuilds it from the stores when something changes.
 * render() makes a whole new body, with a banner or status line, the tab bar and the chosen tab's
 * content, then swaps it for the old one; showRange() is the lighter path that replaces the
 * content of the two ranged tabs. Clicks come back through queued signals to chooseTab and
 * chooseRange, which store the choice and redraw. A store change first checks whether the refresh
 * needs restarting, then renders. The Away tab's widget outlives the bodies and is carried between
 * them.
 */
#include "app/screens/vizaduze/VizaduzeScreen.hpp"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "app/kit/EmptyStateView.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/StoreBridge.hpp"
#include "app/screens/vizaduze/AwaySelfBanner.hpp"
#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "app/screens/vizaduze/MomentumGovernedViews.hpp"
#include "app/screens/vizaduze/MomentumHeadlineHeader.hpp"
#include "app/screens/vizaduze/MomentumRangePicker.hpp"
#include "app/screens/vizaduze/MomentumTabBar.hpp"
#include "app/screens/vizaduze/MomentumTeamPressureCard.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "app/screens/vizaduze/WaitingOnCard.hpp"
#include "core/models/momentum/MomentumSectionCopy.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedRead.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede::app {

namespace {

namespace P = VizaduzePresentation;

const std::vector<MomentumTab> shownTabs{MomentumTab::tasksBlockingYou, MomentumTab::tasksYoureBlocking,
                                         MomentumTab::teamPressure, MomentumTab::away};

QWidget* emptyCard(std::string_view title, std::string_view detail, std::string symbol, QWidget* parent) {
    auto* card = new ShellCard(20, parent);
    card->setObjectName("momentumEmptyCard");
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EmptyStateView(toQString(title), toQString(detail), std::move(symbol), card));
    return card;
}

}  // namespace

// The scroll area must exist before render(), which reads and sets its scroll bar. page_ starts
// without a parent and is handed to QuietScrollArea::make; its layout holds the current body.
VizaduzeScreen::VizaduzeScreen(const VizaduzeStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      bridge_(new StoreBridge(stores_.notifications, VizaduzeStores::fields(), this)),
      scroll_(nullptr),
      page_(new QWidget()) {
    setObjectName("vizaduzeScreen");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 24, 0);
    page_->setObjectName("vizaduzePage");
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = QuietScrollArea::make(page_, this);
    scroll_->setObjectName("vizaduzeScroll");
    layout->addWidget(scroll_);
    connect(bridge_, &StoreBridge::changed, this, [this] { storeChanged(); });
    restartRefreshIfMoved();
    render();
}

VizaduzeScreen::~VizaduzeScreen() = default;

void VizaduzeScreen::chooseTab(MomentumTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    render();
}

void VizaduzeScreen::chooseRange(MomentumTimeRange range) {
    if (range == range_) return;
    range_ = range;
    // The cheap swap needs a built body, this screen's own layout and a tab that depends on the
    // range. Otherwise the range is still stored and a full render follows, so the ranged tabs
    // pick it up when opened.
    const bool rangedTab = tab_ == MomentumTab::tasksBlockingYou || tab_ == MomentumTab::tasksYoureBlocking;
    if (!body_ || governedShown_ || !rangedTab) {
        render();
        return;
    }
    showRange();
}

// Finished contents are kept by tab and range until the next render(). Going from 7 days to 30
// builds and stores the second content; going back finds the first, which render() had put in the
// map.
void VizaduzeScreen::showRange() {
    ++renders_;
    const auto key = std::make_pair(tab_, range_);
    QWidget* next = nullptr;
    if (const auto found = rangeContents_.find(key); found != rangeContents_.end()) {
        next = found->second;
    } else {
        next = tab_ == MomentumTab::tasksBlockingYou ? blockingYouTab(body_) : youreBlockingTab(body_);
        rangeContents_.emplace(key, next);
    }
    if (next == tabContent_) return;
    const int scrolled = scroll_->verticalScrollBar()->value();
    // The range left keeps its content, hidden, for a switch back.
    column_->replaceWidget(tabContent_, next);
    // replaceWidget takes the old content out of the layout but leaves it a visible child of the
    // body, so it would overlap the new one if not hidden.
    tabContent_->hide();
    next->show();
    tabContent_ = next;
    QuietScrollArea::refit(scroll_);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

void VizaduzeScreen::storeChanged() {
    restartRefreshIfMoved();
    render();
}

void VizaduzeScreen::restartRefreshIfMoved() {
    // The refresh belongs to the open shared project (none for a local one): a new one
    // replaces it, an unchanged one keeps running.
    const auto key = stores_.momentum.currentRequestKey();
    if (refreshedFor_ && *refreshedFor_ == key) return;
    // Recorded before the tasks start, so a store change raised while they start finds the same
    // key and does not restart them.
    refreshedFor_ = key;
    // The old key's tasks are cancelled first; done after the starts, cancelAll would reach the
    // new ones too.
    tasks_.cancelAll();
    ++refreshes_;
    tasks_.start(stores_.momentum.refreshWorldModelMomentum());
    if (stores_.refreshTimeAway) tasks_.start(stores_.refreshTimeAway());
}

// Keeps one calendar and rebuilds it when the store's zone or locale differs from the one it was
// made for. The returned reference lasts until a later call rebuilds it, so use it at once.
const ZonedCalendar& VizaduzeScreen::calendar() {
    const TimeZone zone = stores_.zone();
    const std::string locale = stores_.locale();
    if (!calendar_ || calendar_->zone() != zone || calendar_->localeIdentifier() != locale) {
        calendar_ = std::make_unique<ZonedCalendar>(zone, locale);
    }
    return *calendar_;
}

// compact_ is updated on any tab, but only the blocking-you tab is built from it, so the others
// need no rebuild; switching tabs renders with the new value. Sizes that stay on one side of the
// limit do nothing.
void VizaduzeScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool compact = P::isCompact(event->size().width());
    if (compact == compact_) return;
    compact_ = compact;
    if (tab_ == MomentumTab::tasksBlockingYou) render();
}

// Builds the new body beside the old one and swaps at the end. The order matters: awayTab() has to
// lift its widget out of the old body before that body is sent for deletion, and the scroll
// position is read before the page changes height.
void VizaduzeScreen::render() {
    ++renders_;
    auto* body = new QWidget(page_);
    body->setObjectName("vizaduzeBody");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(18);
    column_ = column;
    // These contents are children of the old body and die with it; a kept entry would hand
    // showRange() a dangling pointer.
    rangeContents_.clear();
    // The governed layout when the store gives a presentation (never while the governed
    // read is switched off), else this screen's own.
    const auto governed = stores_.governedPresentation
                              ? stores_.governedPresentation()
                              : stores_.momentum.governedMomentumPresentation(MomentumGovernedRead::isEnabled);
    governedShown_ = governed.has_value();
    if (governed) {
        status_ = nullptr;
        column->addWidget(VizaduzeParts::alignedWithCards(MomentumGovernedViews::banner(governed->banner, body), body));
        addTabBar(new MomentumTabBar(shownTabs, tab_, governed->badges, body), column, body);
        tabContent_ = tab_ == MomentumTab::away ? awayTab(body) : MomentumGovernedViews::tabContent(*governed, tab_, body);
    } else {
        auto& momentum = stores_.momentum;
        const auto loadState = momentum.worldModelMomentumLoadState();
        const bool usingWorldModel = P::isUsingWorldModel(loadState, momentum.activeWorldModelMomentum().has_value());
        const auto local = momentum.localMomentum();
        // Team pressure follows the world model when it is in use and local data otherwise, while
        // the badges take their other input from local data in both cases.
        const auto teamPressure = usingWorldModel ? momentum.displayedMomentum().teamPressure : local.teamPressure;
        status_ = new MomentumStatusLineView(P::statusLine(loadState, usingWorldModel), body);
        column->addWidget(VizaduzeParts::alignedWithCards(status_, body));
        addTabBar(new MomentumTabBar(shownTabs, tab_, P::badges(local, teamPressure), body), column, body);
        switch (tab_) {
            case MomentumTab::tasksBlockingYou: tabContent_ = blockingYouTab(body); break;
            case MomentumTab::tasksYoureBlocking: tabContent_ = youreBlockingTab(body); break;
            case MomentumTab::teamPressure: tabContent_ = new MomentumTeamPressureCard(teamPressure, body); break;
            case MomentumTab::away: tabContent_ = awayTab(body); break;
        }
        // Entered under the current range so showRange() can return to it without building it
        // twice. Team pressure and Away do not depend on range_.
        if (tab_ == MomentumTab::tasksBlockingYou || tab_ == MomentumTab::tasksYoureBlocking) {
            rangeContents_.emplace(std::make_pair(tab_, range_), tabContent_);
        }
    }
    column->addWidget(tabContent_);
    column->addStretch(1);

    const int scrolled = scroll_->verticalScrollBar()->value();
    if (body_) {
        // Let go later: the click that asked for this render may come from inside it.
        page_->layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    body_ = body;
    page_->layout()->addWidget(body_);
    QuietScrollArea::refit(scroll_);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

void VizaduzeScreen::addTabBar(MomentumTabBar* tabBar, QVBoxLayout* column, QWidget* body) {
    tabBar_ = tabBar;
    // Queued, because the signal starts inside a button of the body that chooseTab replaces; the
    // render runs after the click handling has returned.
    connect(tabBar_, &MomentumTabBar::tabChosen, this, &VizaduzeScreen::chooseTab, Qt::QueuedConnection);
    auto* bar = new QWidget(body);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(tabBar_);
    barRow->addStretch(1);
    column->addWidget(VizaduzeParts::alignedWithCards(bar, body));
}

QWidget* VizaduzeScreen::blockingYouTab(QWidget* parent) {
    const auto& analytics = stores_.momentum.momentumAnalytics(range_);
    if (analytics.flowRows.empty()) {
        return emptyCard("No active tasks", "Add work to see each task flow across the week and where it stalls.",
                         "waveform.path.ecg", parent);
    }
    auto* tab = new QWidget(parent);
    tab->setObjectName("tasksBlockingYouTab");
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* header = new MomentumHeadlineHeader(analytics, range_, tab);
    connect(header, &MomentumHeadlineHeader::rangeChosen, this, &VizaduzeScreen::chooseRange, Qt::QueuedConnection);
    layout->addWidget(VizaduzeParts::alignedWithCards(header, tab));

    const auto awayNotes = stores_.awayNotes ? stores_.awayNotes() : std::unordered_map<PersonID, MomentumAwayNote>{};
    auto rows = analytics.visibleFlowRows();
    // Copied from the first row before rows is moved: the braces below evaluate left to right, so
    // rows may already be given away when dayAxis is called. No rows gives no cells.
    const auto axisCells = rows.empty() ? std::vector<TaskFlowDayCell>{} : rows.front().cells;
    auto* ribbon = new FlowRibbonCard({std::string(MomentumSectionCopy::flowLinesTitle),
                                       std::string(MomentumSectionCopy::flowLinesDetail), std::move(rows),
                                       analytics.range, P::dayAxis(axisCells, analytics.range, calendar()),
                                       analytics.collapsedRowsLabel(), true, awayNotes},
                                      tab);
    auto* waiting = new WaitingOnCard(analytics.waitingOn, compact_, tab, awayNotes);
    // A row opens Varid Ez through the window's section and changes nothing else.
    connect(waiting, &WaitingOnCard::selected, this,
            [this] { stores_.selection.setSelectedNavigation(NavigationSection::headsUp); }, Qt::QueuedConnection);
    // The cast gives both branches of the choice one type. Compact stacks the cards at full width;
    // otherwise they stand side by side, the ribbon takes the spare width, and top alignment keeps
    // a shorter card from being stretched to the taller one's height.
    QBoxLayout* cards = compact_ ? static_cast<QBoxLayout*>(new QVBoxLayout()) : new QHBoxLayout();
    cards->setSpacing(16);
    cards->addWidget(ribbon, 1, compact_ ? Qt::Alignment() : Qt::AlignTop);
    cards->addWidget(waiting, 0, compact_ ? Qt::Alignment() : Qt::AlignTop);
    layout->addLayout(cards);
    layout->addWidget(VizaduzeParts::alignedWithCards(new MomentumDeltaFooter(analytics, tab), tab));
    return tab;
}

QWidget* VizaduzeScreen::awayTab(QWidget* parent) {
    // Made once, on the first visit to Away, and reused by later renders; without the callback a
    // blank widget takes its place.
    if (!awayTab_) awayTab_ = stores_.awayTab ? stores_.awayTab(parent) : new QWidget(parent);
    // Moved out of the body about to go, so the user's edits and the form survive the render;
    // on the line of the status line and the tab bar, as the other tabs' headers are.
    auto* aligned = VizaduzeParts::alignedWithCards(awayTab_, parent);
    // As wide as the view allows itself, at the leading edge like the other tabs.
    if (auto* row = qobject_cast<QHBoxLayout*>(aligned->layout())) {
        row->setStretch(0, 1);
        row->addStretch(0);
    }
    // Qt hides a widget that gets a new parent, so without this the tab would be blank after a
    // later render.
    awayTab_->show();
    return aligned;
}

QWidget* VizaduzeScreen::youreBlockingTab(QWidget* parent) {
    const auto& analytics = stores_.momentum.momentumAnalytics(range_);
    auto* tab = new QWidget(parent);
    tab->setObjectName("tasksYoureBlockingTab");
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* heading = new QWidget(tab);
    auto* top = new QVBoxLayout(heading);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(VizaduzeParts::sectionHeader(
        "Tasks you're blocking", "Places where your next useful action could restore momentum for others.", tab));
    // A fresh picker for each content, set to the range the content was built for, so kept
    // contents show the right segment when they come back.
    auto* picker = new MomentumRangePicker(range_, tab);
    connect(picker, &MomentumRangePicker::rangeChosen, this, &VizaduzeScreen::chooseRange, Qt::QueuedConnection);
    top->addWidget(picker, 0, Qt::AlignLeft);
    layout->addWidget(VizaduzeParts::alignedWithCards(heading, tab));
    if (const auto away = stores_.selfAwayBanner ? stores_.selfAwayBanner() : std::nullopt) {
        layout->addWidget(VizaduzeParts::alignedWithCards(new AwaySelfBanner(*away, tab), tab));
    }
    if (!analytics.hasWaitingOnYou()) {
        layout->addWidget(emptyCard("No visible blockers need your action",
                                    "When a blocker is assigned to you and affects someone else, it appears here "
                                    "without blame language.",
                                    "checkmark.circle", tab));
        return tab;
    }
    const auto& rows = analytics.waitingOnYouRows;
    // front() needs at least one row, which rests on the hasWaitingOnYou() check above.
    const auto axisCells = rows.front().cells;
    layout->addWidget(new FlowRibbonCard({std::string(MomentumSectionCopy::blockingOthersTitle),
                                          std::string(MomentumSectionCopy::blockingOthersDetail), rows, analytics.range,
                                          P::dayAxis(axisCells, analytics.range, calendar()), std::nullopt, false},
                                         tab));
    return tab;
}

}  // namespace dovede::app
