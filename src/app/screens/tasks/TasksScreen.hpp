#pragma once

#include <QWidget>

#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"

namespace dovede {
class UserDefaultsStoring;
class WorkspaceStore;
}

namespace dovede::app {

class SharedEditHandBackBanner;
class TaskInspectorBinding;

// The Tasks section's You surface: the board or the focus lists beside the task
// inspector's column, and above the inspector the shared edits the server handed back.
// Built afresh each time the section or its display mode is shown; the inspector lives
// as long as the screen, so leaving it settles the inspector's saves.
class TasksScreen : public QWidget {
    Q_OBJECT

public:
    // The board takes its own stores; the inspector's binding is made over the store.
    TasksScreen(WorkspaceStore& store, TaskBoardView::Stores boardStores, WorkspaceDisplayMode mode,
                QWidget* parent = nullptr);

    // Shows the store's hand-backs again.
    void refresh();
    // Where the user's preferences live (the celebration of a clear); without them the
    // board celebrates.
    void setUserDefaults(UserDefaultsStoring* defaults);
    void setReduceMotion(bool reduceMotion);

    // The board, in the board display mode; none beside the focus lists.
    TaskBoardView* board() const { return board_; }
    TaskInspectorBinding* inspector() const { return inspector_; }
    SharedEditHandBackBanner* handBackBanner() const { return handBacks_; }

private:
    void preferCelebrations();

    WorkspaceStore& store_;
    TaskBoardView* board_ = nullptr;
    UserDefaultsStoring* defaults_ = nullptr;
    bool reduceMotion_ = false;
    SharedEditHandBackBanner* handBacks_ = nullptr;
    TaskInspectorBinding* inspector_ = nullptr;
};

}  // namespace dovede::app
