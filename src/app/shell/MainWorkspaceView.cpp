#include "app/shell/MainWorkspaceView.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/kit/SegmentedPicker.hpp"
#include "app/platform/DesktopOpener.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/keys/ReturnPress.hpp"
#include "app/screens/agents/AgentProviderFilter.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/sync/SyncFreshnessChip.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/screens/tasks/TasksScreen.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/shell/ShellActions.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedRead.hpp"
#include "core/projections/shell/ShellPickerPresentation.hpp"
#include "core/projections/shell/WorkspaceHeaderPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"

namespace dovede::app {

MainWorkspaceView::MainWorkspaceView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      header_(new WorkspaceHeader(store.selection(), this,
                                  [&store] {
                                      return store.momentum().governedMomentum(MomentumGovernedRead::isEnabled).has_value();
                                  })),
      surfaceControls_(new QWidget(this)),
      surfacePicker_(new SegmentedPicker({Theme::canvas(), Theme::color(DovedeColor::ink, 0.08), Theme::accent(),
                                          QColor(Qt::white), Theme::inkSoft(), 18, 18},
                                         surfaceControls_)),
      layout_(new QVBoxLayout(this)) {
    opener_ = std::make_shared<DesktopOpener>();
    setObjectName("mainWorkspaceView");
    // A button that holds the keys answers Return as it answers Space, on every screen
    // shown here: outside a dialog Qt gives Return to no button at all.
    ReturnPress::pressOnReturn(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(34);

    auto* headerBlock = new QVBoxLayout();
    headerBlock->setSpacing(12);
    headerBlock->addWidget(header_);
    surfaceControls_->setObjectName("taskSurfaceControls");
    auto* controlsRow = new QHBoxLayout(surfaceControls_);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(24);
    surfacePicker_->setObjectName("taskSurfacePicker");
    surfacePicker_->setAccessibleName(QString::fromStdString(ShellPickerPresentation::taskSurfacePickerAccessibleName()));
    controlsRow->addWidget(surfacePicker_);
    controlsRow->addStretch(1);
    // The Agents board's provider filter, at the row's end while the board shows one.
    providerFilter_ = new AgentProviderFilter(
        [this](std::optional<AgentProvider> provider) { store_.agents().setAgentProviderFilter(provider); },
        surfaceControls_);
    providerFilter_->hide();
    controlsRow->addWidget(providerFilter_);
    headerBlock->addWidget(surfaceControls_);
    layout_->addLayout(headerBlock);

    // The freshness chip sits in the header row, before the display mode picker, and
    // opens the sync status panel.
    freshnessChip_ = new SyncFreshnessChip(store_.runtime().scheduler, header_);
    if (auto* row = qobject_cast<QHBoxLayout*>(header_->layout())) {
        const int picker = row->indexOf(header_->findChild<QWidget*>("displayModePicker"));
        auto* chipSlot = new QVBoxLayout();
        // Centred on the header's 34-point controls.
        chipSlot->setContentsMargins(0, 8, 0, 0);
        chipSlot->addWidget(freshnessChip_);
        chipSlot->addStretch(1);
        row->insertLayout(picker < 0 ? row->count() : picker, chipSlot);
    }
    connect(freshnessChip_, &SyncFreshnessChip::clicked, this, &MainWorkspaceView::openSyncStatus);

    connect(header_, &WorkspaceHeader::captureRequested, this, [this] { store_.selection().openTaskCreator(WorkLane::backlog); });
    connect(surfacePicker_, &SegmentedPicker::segmentClicked, this, [this](int index) {
        ShellActions::showTaskSurface(store_, index == 0 ? TaskSurfaceKind::tasks : TaskSurfaceKind::agents);
    });
    refresh();
}

void MainWorkspaceView::refresh() {
    header_->refresh();
    // The clock that stamps the freshness, not the minute-stepped projection clock, which
    // may still stand before the poll it would age.
    freshnessChip_->setFreshness(store_.sync().syncFreshnessPhase(), servicesOf(store_).clock.now());
    const auto content = WorkspaceHeaderPresentation::content(store_.selection().selectedNavigation(), store_.selection().taskSurfaceKind());
    std::vector<SegmentedPicker::Segment> segments;
    for (const auto& segment :
         ShellPickerPresentation::taskSurfaceSegments(store_.selection().taskSurfaceKind(), store_.selection().isCreatingTask())) {
        segments.push_back({QString::fromStdString(segment.label), segment.selected, segment.enabled,
                            QString::fromStdString(segment.helpText)});
    }
    surfacePicker_->setSegments(segments, "taskSurfaceSegment");
    surfaceControls_->setVisible(content.showsTaskSurfaceControls);
    refreshProviderFilter();
    rebuildBody();
    if (auto* tasks = tasksScreen()) tasks->refresh();
    presentSheets();
}

void MainWorkspaceView::refreshProviderFilter() {
    const AgentReadyBoardDisplay* ready = nullptr;
    if (store_.selection().taskSurfaceKind() == TaskSurfaceKind::agents &&
        store_.selection().selectedNavigation() == NavigationSection::work) {
        ready = store_.agents().agentBoardDisplay().ready();
    }
    const bool shows = ready != nullptr && ready->filter.has_value();
    if (shows) providerFilter_->setFilter(*ready->filter);
    providerFilter_->setVisible(shows);
}

TasksScreen* MainWorkspaceView::tasksScreen() const { return qobject_cast<TasksScreen*>(body_); }

SharedEditHandBackBanner* MainWorkspaceView::handBackBanner() const {
    auto* tasks = tasksScreen();
    return tasks == nullptr ? nullptr : tasks->handBackBanner();
}

void MainWorkspaceView::setUserDefaults(UserDefaultsStoring* defaults) {
    defaults_ = defaults;
    if (auto* tasks = tasksScreen()) tasks->setUserDefaults(defaults);
}

void MainWorkspaceView::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    freshnessChip_->setReduceMotion(reduceMotion);
    if (auto* tasks = tasksScreen()) tasks->setReduceMotion(reduceMotion);
}

UnblockingConfirmationAlert* MainWorkspaceView::unblockingConfirmation() const {
    return qobject_cast<UnblockingConfirmationAlert*>(sheet(SheetKind::unblockingQuestion));
}

QDialog* MainWorkspaceView::sheet(SheetKind kind) const {
    const auto shown = sheets_.find(kind);
    return shown == sheets_.end() ? nullptr : shown->second.dialog.data();
}

void MainWorkspaceView::presentSheets() {
    const auto& selection = store_.selection();
    for (const auto& row : ScreenRouter::sheetRoutes()) {
        const auto wanted = selection.presentedSheet(row.kind);
        auto shown = sheets_.find(row.kind);
        if (shown != sheets_.end() && (shown->second.dialog == nullptr || shown->second.sheet != wanted)) {
            // Closed on screen, closed in the store, or replaced by another opening of its
            // kind: the old sheet says nothing more, so its answer is not taken for the new one.
            if (QDialog* old = shown->second.dialog) {
                old->disconnect();
                old->close();
                old->deleteLater();
            }
            sheets_.erase(shown);
            shown = sheets_.end();
        }
        if (!wanted) continue;
        if (shown != sheets_.end()) {
            if (row.refresh != nullptr) row.refresh(*shown->second.dialog);
            continue;
        }
        QDialog* dialog = row.make(*wanted, environment(), this);
        if (dialog == nullptr) continue;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        sheets_.emplace(row.kind, ShownSheet{*wanted, dialog});
        dialog->open();
    }
}

TaskInspectorBinding* MainWorkspaceView::inspector() const {
    auto* tasks = tasksScreen();
    return tasks == nullptr ? nullptr : tasks->inspector();
}

SyncStatusSheet* MainWorkspaceView::syncStatusSheet() const {
    return qobject_cast<SyncStatusSheet*>(sheet(SheetKind::syncStatus));
}

void MainWorkspaceView::openSyncStatus() {
    store_.selection().presentSheet(PresentedSheet{PresentedSheet::SyncStatus{}});
    // Shown now, whoever hears the store; an open sheet comes to the front.
    presentSheets();
    if (auto* open = sheet(SheetKind::syncStatus)) open->raise();
}

ScreenEnvironment MainWorkspaceView::environment() {
    return {store_, defaults_, reduceMotion_, authStore_, &requestedSettingsTab_, opener_};
}

void MainWorkspaceView::requestSettingsTab(DovedeSettingsTab tab) {
    requestedSettingsTab_ = tab;
    if (auto* settings = qobject_cast<SettingsScreen*>(body_)) {
        settings->applyRequestedTab();
        return;
    }
    // Entering the section builds Settings, which takes the request as its first tab.
    store_.selection().setSelectedNavigation(NavigationSection::settings);
    rebuildBody();
}

void MainWorkspaceView::rebuildBody() {
    // Each section's screen is built afresh when the section is shown, so its own view
    // state starts over; the store's state stays.
    const ScreenPlace place{store_.selection().selectedNavigation(), store_.selection().taskSurfaceKind(), store_.selection().displayMode()};
    if (place == bodyPlace_ && body_ != nullptr) {
        return;
    }
    bodyPlace_ = place;
    // The keyboard in the old screen moves to the new one: hiding the screen that holds it
    // would hand it down the window's tab chain, to whatever control comes next there.
    const QWidget* keyboard = window() != nullptr ? window()->focusWidget() : nullptr;
    const bool hadKeyboard = body_ != nullptr && keyboard != nullptr && (keyboard == body_ || body_->isAncestorOf(keyboard));
    if (hadKeyboard) setFocus(Qt::OtherFocusReason);
    // What the person typed on the Tasks screen is settled before the next screen is made,
    // so that the next inspector finds what was kept for it.
    if (auto* tasks = tasksScreen()) tasks->leave();
    if (body_ != nullptr) {
        // Later, not now: the section may change from a button inside the old screen.
        body_->hide();
        layout_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = ScreenRouter::makeScreen(place, environment(), this);
    layout_->addWidget(body_, 1);
    if (hadKeyboard) takeKeyboard();
}

void MainWorkspaceView::takeKeyboard() {
    QWidget* screen = body_ != nullptr && !body_->isHidden() ? body_ : this;
    screen->setFocus(Qt::OtherFocusReason);
}

}  // namespace dovede::app
