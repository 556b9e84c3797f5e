#include "app/shell/MainWorkspaceView.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/platform/QtAttachmentContentTypes.hpp"
#include "app/kit/SegmentedPicker.hpp"
#include "app/shell/ShellActions.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "app/screens/tasks/board/MomentumBoardView.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/screens/tasks/focus/FocusListsView.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/tasks/inspector/QtFileChooser.hpp"
#include "app/screens/tasks/inspector/SharedEditHandBackBanner.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/sync/SyncFreshnessChip.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "core/models/DovedeCelebrationPreference.hpp"
#include "core/projections/SharedEditHandBackPresentation.hpp"
#include "core/projections/ShellPickerPresentation.hpp"
#include "core/projections/WorkspaceHeaderPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app {

MainWorkspaceView::MainWorkspaceView(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      store_(store),
      header_(new WorkspaceHeader(store, this)),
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
    freshnessChip_ = new SyncFreshnessChip(store_, header_);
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

    connect(header_, &WorkspaceHeader::captureRequested, this, [this] { store_.openTaskCreator(WorkLane::backlog); });
    connect(surfacePicker_, &SegmentedPicker::segmentClicked, this, [this](int index) {
        ShellActions::showTaskSurface(store_, index == 0 ? TaskSurfaceKind::tasks : TaskSurfaceKind::agents);
    });
    refresh();
}

void MainWorkspaceView::refresh() {
    header_->refresh();
    freshnessChip_->refresh();
    if (syncStatusSheet_) syncStatusSheet_->refresh();
    const auto content = WorkspaceHeaderPresentation::content(store_.selectedNavigation(), store_.taskSurfaceKind());
    std::vector<SegmentedPicker::Segment> segments;
    for (const auto& segment :
         ShellPickerPresentation::taskSurfaceSegments(store_.taskSurfaceKind(), store_.isCreatingTask())) {
        segments.push_back({QString::fromStdString(segment.label), segment.selected, segment.enabled,
                            QString::fromStdString(segment.helpText)});
    }
    surfacePicker_->setSegments(segments, "taskSurfaceSegment");
    surfaceControls_->setVisible(content.showsTaskSurfaceControls);
    rebuildBody();
    showHandBacks();
    showUnblockingConfirmation();
}

void MainWorkspaceView::showHandBacks() {
    if (!handBacks_) return;
    handBacks_->setNotices(SharedEditHandBackPresentation::notices(store_.sharedEditHandBacks(), store_.snapshot()));
}

SharedEditHandBackBanner* MainWorkspaceView::handBackBanner() const { return handBacks_.data(); }

void MainWorkspaceView::setUserDefaults(UserDefaultsStoring* defaults) {
    defaults_ = defaults;
    if (board_) preferCelebrations(*board_);
}

void MainWorkspaceView::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    freshnessChip_->setReduceMotion(reduceMotion);
    if (board_) preferCelebrations(*board_);
}

void MainWorkspaceView::preferCelebrations(MomentumBoardView& board) const {
    board.setReduceMotion(reduceMotion_);
    if (defaults_ == nullptr) return;
    board.setCelebrationPreference(
        [defaults = defaults_] { return DovedeCelebrationPreference::isDoneClearEnabled(*defaults); });
}

UnblockingConfirmationAlert* MainWorkspaceView::unblockingConfirmation() const { return alert_; }

void MainWorkspaceView::showUnblockingConfirmation() {
    const auto& pending = store_.pendingUnblockingConfirmation();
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
    const auto owners = store_.blockerOwnerNames();
    const auto owner = owners.find(pending->blockedItemID);
    const auto wording = UnblockingConfirmationPresentation::make(
        pending->taskTitle, pending->blockedTitle,
        owner == owners.end() ? std::nullopt : std::optional<std::string>(owner->second));
    alert_ = new UnblockingConfirmationAlert(wording, this);
    alertItemID_ = pending->itemID;
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert_, &UnblockingConfirmationAlert::confirmed, this, [this] { store_.confirmPendingUnblock(); });
    connect(alert_, &UnblockingConfirmationAlert::declined, this, [this] { store_.cancelPendingUnblock(); });
    alert_->open();
}

TaskInspectorBinding* MainWorkspaceView::inspector() const { return inspector_.data(); }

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

QWidget* MainWorkspaceView::workSurface(bool showsBoard) {
    auto* surface = new QWidget(this);
    surface->setObjectName("workSurface");
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(16);
    if (showsBoard) {
        auto* board = new MomentumBoardView(store_, surface);
        preferCelebrations(*board);
        // The inspector answers the store's expanded-editor request.
        connect(board, &MomentumBoardView::expandItemRequested, this,
                [this](const WorkItemID& itemID) { store_.openTaskExpanded(itemID); });
        board_ = board;
        row->addWidget(board, 1);
    } else {
        row->addWidget(new FocusListsView(store_, surface), 1);
    }

    auto* frame = new QFrame(surface);
    frame->setObjectName("taskInspectorFrame");
    frame->setFixedWidth(360);
    frame->setStyleSheet(QString("QFrame#taskInspectorFrame { background: %1; border: 1px solid %2; border-radius: 24px; }")
                             .arg(Theme::color(DovedeColor::quiet, 0.9).name(QColor::HexArgb),
                                  Theme::color(DovedeColor::ink, 0.08).name(QColor::HexArgb)));
    auto* frameColumn = new QVBoxLayout(frame);
    frameColumn->setContentsMargins(18, 18, 18, 18);
    // What the server did not take stays in view, with the user's text to copy, until
    // dismissed.
    handBacks_ = new SharedEditHandBackBanner(frame);
    handBacks_->setObjectName("sharedEditHandBackBanner");
    connect(handBacks_, &SharedEditHandBackBanner::dismissRequested, this,
            [this](qint64 handBackID) { store_.dismissSharedEditHandBack(handBackID); });
    frameColumn->addWidget(handBacks_);
    // The inspector lives as long as this surface: leaving the screen settles its saves.
    const auto& runtime = store_.runtime();
    inspector_ = new TaskInspectorBinding({store_, runtime.mainQueue, runtime.scheduler, std::make_shared<QtFileChooser>(),
                                           std::make_shared<QtAttachmentContentTypes>()},
                                          frame);
    frameColumn->addWidget(inspector_->column());
    row->addWidget(frame);
    return surface;
}

void MainWorkspaceView::rebuildBody() {
    // Each section's screen is built afresh when the section is shown, so its own view
    // state starts over; the store's state stays.
    const bool showsTasks = store_.selectedNavigation() == NavigationSection::work &&
                            store_.taskSurfaceKind() == TaskSurfaceKind::tasks;
    const bool showsBoard = showsTasks && store_.displayMode() == WorkspaceDisplayMode::board;
    const bool showsFocusLists = showsTasks && store_.displayMode() == WorkspaceDisplayMode::focusLists;
    const int key = (static_cast<int>(store_.selectedNavigation()) * 2 + static_cast<int>(store_.taskSurfaceKind())) * 2 +
                    static_cast<int>(store_.displayMode());
    if (key == bodyKey_ && body_ != nullptr) {
        return;
    }
    bodyKey_ = key;
    if (body_ != nullptr) {
        // Later, not now: the section may change from a button inside the old screen.
        body_->hide();
        layout_->removeWidget(body_);
        body_->deleteLater();
    }
    if (showsBoard || showsFocusLists) {
        body_ = workSurface(showsBoard);
    } else if (store_.selectedNavigation() == NavigationSection::headsUp) {
        body_ = new HeadsUpView(store_, this);
    } else {
        // The other screens come with their own work; until then the pane keeps their
        // place with a quiet, empty body under the real header.
        body_ = new QWidget(this);
        body_->setObjectName("sectionBody");
    }
    layout_->addWidget(body_, 1);
}

}  // namespace dovede::app
