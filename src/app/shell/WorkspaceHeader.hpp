#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace dovede {
class SelectionStore;
}

namespace dovede::app {

class SegmentedPicker;

// The main pane's header: the section's symbol tile, title and description, the
// Board / Focus List picker and the New Task button, all from the core's header table.
class WorkspaceHeader : public QWidget {
    Q_OBJECT

public:
    // The header shows and changes only the presentation: the section, the surface and the
    // display mode.
    explicit WorkspaceHeader(SelectionStore& selection, QWidget* parent = nullptr);

    // Re-reads the selection store.
    void refresh();

Q_SIGNALS:
    void captureRequested();

private:
    SelectionStore& selection_;
    QLabel* tile_;
    QLabel* title_;
    QLabel* description_;
    SegmentedPicker* displayModePicker_;
    QPushButton* newTaskButton_;
};

}  // namespace dovede::app
