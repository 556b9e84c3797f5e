#include "app/shell/MainWorkspaceView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/kit/SegmentedPicker.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/sync/SyncFreshnessChip.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/screens/tasks/TasksScreen.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/shell/ShellActions.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "core/projections/shell/ShellPickerPresentation.hpp"
#include "core/projections/shell/WorkspaceHeaderPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede::app {

MainWorkspaceView::MainWorkspaceView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      header_(new WorkspaceHeader(store.selection(), this)),
      surfaceControls_(new QWidget(this)),
      surfacePicker_(new SegmentedPicker({Theme::canvas(), Theme::color(DovedeColor::ink, 0.08), Theme::accent(),
                                          QColor(Qt::white), Theme::inkSoft(), 18, 18},
                                         surfaceControls_)),
      layout_(new QVBoxLayout(this)) {
    setObjectName("mainWorkspaceView");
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
    freshnessChip_->setFreshness(store_.sync().syncFreshnessPhase(), store_.projectionNow());
    if (syncStatusSheet_) syncStatusSheet_->refresh();
    const auto content = WorkspaceHeaderPresentation::content(store_.selection().selectedNavigation(), store_.selection().taskSurfaceKind());
    std::vector<SegmentedPicker::Segment> segments;
    for (const auto& segment :
         ShellPickerPresentation::taskSurfaceSegments(store_.selection().taskSurfaceKind(), store_.selection().isCreatingTask())) {
        segments.push_back({QString::fromStdString(segment.label), segment.selected, segment.enabled,
                            QString::fromStdString(segment.helpText)});
    }
    surfacePicker_->setSegments(segments, "taskSurfaceSegment");
    surfaceControls_->setVisible(content.showsTaskSurfaceControls);
    rebuildBody();
    if (auto* tasks = tasksScreen()) tasks->refresh();
    showUnblockingConfirmation();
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

UnblockingConfirmationAlert* MainWorkspaceView::unblockingConfirmation() const { return alert_; }

void MainWorkspaceView::showUnblockingConfirmation() {
    const auto& pending = store_.selection().pendingUnblockingConfirmation();
    if (pending && alert_ && alertItemID_ == pending->itemID) return;
    if (alert_) {
        // Answered elsewhere, or replaced by a question about another task.
        alert_->disconnect(this);
        alert_->close();
        alert_->deleteLater();
        alert_ = nullptr;
        alertItemID_.reset();
    }
    if (!pending) return;
    const auto owners = store_.access().blockerOwnerNames();
    const auto owner = owners.find(pending->blockedItemID);
    const auto wording = UnblockingConfirmationPresentation::make(
        pending->taskTitle, pending->blockedTitle,
        owner == owners.end() ? std::nullopt : std::optional<std::string>(owner->second));
    alert_ = new UnblockingConfirmationAlert(wording, this);
    alertItemID_ = pending->itemID;
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert_, &UnblockingConfirmationAlert::confirmed, this, [this] { store_.selection().confirmPendingUnblock(); });
    connect(alert_, &UnblockingConfirmationAlert::declined, this, [this] { store_.selection().cancelPendingUnblock(); });
    alert_->open();
}

TaskInspectorBinding* MainWorkspaceView::inspector() const {
    auto* tasks = tasksScreen();
    return tasks == nullptr ? nullptr : tasks->inspector();
}

SyncStatusSheet* MainWorkspaceView::syncStatusSheet() const { return syncStatusSheet_.data(); }

void MainWorkspaceView::openSyncStatus() {
    if (syncStatusSheet_) {
        syncStatusSheet_->raise();
        return;
    }
    syncStatusSheet_ = new SyncStatusSheet(store_, store_.loadedAccountEmail(), std::string(SyncStatusSheet::deviceNoun),
                                           this);
    syncStatusSheet_->setAttribute(Qt::WA_DeleteOnClose);
    syncStatusSheet_->open();
}

void MainWorkspaceView::rebuildBody() {
    // Each section's screen is built afresh when the section is shown, so its own view
    // state starts over; the store's state stays.
    const ScreenPlace place{store_.selection().selectedNavigation(), store_.selection().taskSurfaceKind(), store_.selection().displayMode()};
    if (place == bodyPlace_ && body_ != nullptr) {
        return;
    }
    bodyPlace_ = place;
    if (body_ != nullptr) {
        // Later, not now: the section may change from a button inside the old screen.
        body_->hide();
        layout_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = ScreenRouter::makeScreen(place, {store_, defaults_, reduceMotion_}, this);
    layout_->addWidget(body_, 1);
}

}  // namespace dovede::app
