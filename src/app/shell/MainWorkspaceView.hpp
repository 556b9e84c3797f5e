#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class SegmentedPicker;
class TaskInspectorBinding;
class WorkspaceHeader;

// The main pane beside the sidebar: the section's header, the You / Agents row on the
// Tasks section, and the section's screen. Screens not yet built show an empty body. The
// board and the focus lists stand beside the task inspector's column.
class MainWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit MainWorkspaceView(WorkspaceStore& store, QWidget* parent = nullptr);

    void refresh();
    WorkspaceHeader* header() const { return header_; }
    // The task inspector beside the board or the focus lists; none on other screens.
    TaskInspectorBinding* inspector() const;

private:
    void rebuildBody();
    QWidget* workSurface(bool showsBoard);

    WorkspaceStore& store_;
    WorkspaceHeader* header_;
    QWidget* surfaceControls_;
    SegmentedPicker* surfacePicker_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    int bodyKey_ = -1;
    QPointer<TaskInspectorBinding> inspector_;
};

}  // namespace dovede::app
