#pragma once

#include <QWidget>

class QVBoxLayout;

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class SegmentedPicker;
class WorkspaceHeader;

// The main pane beside the sidebar: the section's header, the You / Agents row on the
// Tasks section, and the section's screen. Screens not yet built show an empty body.
class MainWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit MainWorkspaceView(WorkspaceStore& store, QWidget* parent = nullptr);

    void refresh();
    WorkspaceHeader* header() const { return header_; }

private:
    void rebuildBody();

    WorkspaceStore& store_;
    WorkspaceHeader* header_;
    QWidget* surfaceControls_;
    SegmentedPicker* surfacePicker_;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    int bodyKey_ = -1;
};

}  // namespace dovede::app
