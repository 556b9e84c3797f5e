#pragma once

#include <QWidget>

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class MainWorkspaceView;

// The signed-in window's content: the backdrop, and on it the shell of the sidebar beside
// the main pane, sized and centred by the core's shell layout.
class MainWindowContent : public QWidget {
    Q_OBJECT

public:
    explicit MainWindowContent(WorkspaceStore& store, QWidget* parent = nullptr);

    MainWorkspaceView* mainView() const { return mainView_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeShell();

    QWidget* sidebar_;
    MainWorkspaceView* mainView_;
};

}  // namespace dovede::app
