#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/models/WorkItemID.hpp"

class QVBoxLayout;

namespace dovede {
class UserDefaultsStoring;
class WorkspaceStore;
}

namespace dovede::app {

class MomentumBoardView;
class SegmentedPicker;
class TaskInspectorBinding;
class SharedEditHandBackBanner;
class UnblockingConfirmationAlert;
class WorkspaceHeader;
class SyncFreshnessChip;
class SyncStatusSheet;

// The main pane beside the sidebar: the section's header, the You / Agents row on the
// Tasks section, and the section's screen. Screens not yet built show an empty body. The
// board and the focus lists stand beside the task inspector's column.
class MainWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit MainWorkspaceView(WorkspaceStore& store, QWidget* parent = nullptr);

    void refresh();
    // Where the user's preferences live (the celebration of a clear); without them the
    // board celebrates.
    void setUserDefaults(UserDefaultsStoring* defaults);
    // The desktop's reduce-motion setting, read once at start-up.
    void setReduceMotion(bool reduceMotion);
    WorkspaceHeader* header() const { return header_; }
    // The question open about a finished unblocking task, if any.
    UnblockingConfirmationAlert* unblockingConfirmation() const;
    // The task inspector beside the board or the focus lists; none on other screens.
    TaskInspectorBinding* inspector() const;
    // The header's freshness chip, and the sync status sheet it opens (none while closed).
    SyncFreshnessChip* freshnessChip() const { return freshnessChip_; }
    SyncStatusSheet* syncStatusSheet() const;
    void openSyncStatus();
    // The shared edits handed back, above the inspector; none on other screens.
    SharedEditHandBackBanner* handBackBanner() const;

private:
    void rebuildBody();
    QWidget* workSurface(bool showsBoard);
    void showUnblockingConfirmation();
    void showHandBacks();
    void preferCelebrations(MomentumBoardView& board) const;

    WorkspaceStore& store_;
    WorkspaceHeader* header_;
    QWidget* surfaceControls_;
    SegmentedPicker* surfacePicker_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    int bodyKey_ = -1;
    // The board inside the work surface, while the board is shown.
    QPointer<MomentumBoardView> board_;
    UserDefaultsStoring* defaults_ = nullptr;
    bool reduceMotion_ = false;
    QPointer<UnblockingConfirmationAlert> alert_;
    // The finished task the open question is about.
    std::optional<WorkItemID> alertItemID_;
    QPointer<TaskInspectorBinding> inspector_;
    SyncFreshnessChip* freshnessChip_ = nullptr;
    QPointer<SyncStatusSheet> syncStatusSheet_;
    QPointer<SharedEditHandBackBanner> handBacks_;
};

}  // namespace dovede::app
