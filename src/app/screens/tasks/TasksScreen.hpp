#pragma once

#include <QWidget>

#include "app/kit/notices/StoreErrorNotice.hpp"
#include "app/platform/StoreLastError.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "app/screens/tasks/TasksScreenStores.hpp"

namespace dovede {
class AccessStore;
class SharedBoardStore;
class MainQueue;
class UserDefaultsStoring;
}

class QLabel;
class QPushButton;

namespace dovede::app {

class SharedEditHandBackBanner;

// The Tasks section's You surface: the board or the focus lists beside the task
// inspector's column, above them the store's last refusal or failure sentence until it is
// dismissed or cleared, and above the inspector the shared edits the server handed back.
// Built afresh each time the section or its display mode is shown; the inspector lives
// as long as the screen, so leaving it settles the inspector's saves.
class TasksScreen : public QWidget {
    Q_OBJECT

public:
    TasksScreen(const TasksScreenStores& stores, WorkspaceDisplayMode mode, QWidget* parent = nullptr);

    // Shows the store's hand-backs and its last sentence again.
    void refresh();
    // The screen is being replaced: the inspector settles what the person typed before the
    // next screen is made.
    void leave();
    // Where the user's preferences live (the celebration of a clear); without them the
    // board celebrates.
    void setUserDefaults(UserDefaultsStoring* defaults);
    void setReduceMotion(bool reduceMotion);

    // The board, in the board display mode; none beside the focus lists.
    TaskBoardView* board() const { return board_; }
    TaskInspectorBinding* inspector() const { return inspector_; }
    SharedEditHandBackBanner* handBackBanner() const { return handBacks_; }
    // The line that says the store's last refusal; hidden while there is none.
    StoreErrorNotice* notice() const { return notice_; }

private:
    void preferCelebrations();

    SharedBoardStore& sharedBoard_;
    // The workspace the hand-backs' tasks are named from.
    const AccessStore& access_;
    TaskBoardView* board_ = nullptr;
    UserDefaultsStoring* defaults_ = nullptr;
    bool reduceMotion_ = false;
    SharedEditHandBackBanner* handBacks_ = nullptr;
    TaskInspectorBinding* inspector_ = nullptr;
    StoreLastError lastError_;
    StoreErrorNotice* notice_ = nullptr;
};

}  // namespace dovede::app
