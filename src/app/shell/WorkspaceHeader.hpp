#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class SegmentedPicker;

// The main pane's header: the section's symbol tile, title and description, the
// Board / Focus List picker and the New Task button, all from the core's header table.
class WorkspaceHeader : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceHeader(WorkspaceStore& store, QWidget* parent = nullptr);

    // Re-reads the store.
    void refresh();

Q_SIGNALS:
    void captureRequested();

private:
    WorkspaceStore& store_;
    QLabel* tile_;
    QLabel* title_;
    QLabel* description_;
    SegmentedPicker* displayModePicker_;
    QPushButton* newTaskButton_;
};

}  // namespace dovede::app
