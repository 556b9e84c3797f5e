#pragma once

#include <QWidget>

#include <functional>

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
    // display mode. `hasGovernedMomentum` tells whether the store gives a governed momentum
    // projection (the Vizaduze and Meetings descriptions follow it); none means it never does.
    explicit WorkspaceHeader(SelectionStore& selection, QWidget* parent = nullptr,
                             std::function<bool()> hasGovernedMomentum = {});

    QLabel* description() const { return description_; }

    // Re-reads the selection store.
    void refresh();
    // Puts a control of another part of the window at the row's trailing end, laid out
    // with the header's own controls (the tour's "Show Start Here guide").
    void addTrailingControl(QWidget* control);

Q_SIGNALS:
    void captureRequested();

private:
    SelectionStore& selection_;
    std::function<bool()> hasGovernedMomentum_;
    QLabel* tile_;
    QLabel* title_;
    QLabel* description_;
    SegmentedPicker* displayModePicker_;
    QPushButton* newTaskButton_;
};

}  // namespace dovede::app
