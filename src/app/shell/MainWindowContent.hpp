#pragma once

#include <QWidget>

namespace dovede {
class AuthSessionStore;
class WorkspaceStore;
}

namespace dovede::app {

class IntroductionTourHost;
class MainWorkspaceView;
class SidebarView;

// The signed-in window's content: the backdrop, and on it the shell of the sidebar beside
// the main pane, sized and centred by the core's shell layout.
class MainWindowContent : public QWidget {
    Q_OBJECT

public:
    // Without a session store the sidebar's account row reads "Account".
    explicit MainWindowContent(WorkspaceStore& store, AuthSessionStore* authStore = nullptr, QWidget* parent = nullptr);

    MainWorkspaceView* mainView() const { return mainView_; }
    SidebarView* sidebar() const { return sidebar_; }
    // The "Start Here" tour over the content.
    IntroductionTourHost* tour() const { return tour_; }
    // The desktop asks for less motion: the tour's overlay then changes at once.
    void setReduceMotion(bool reduceMotion);
    void refresh();
    // Puts the keyboard on the main pane's screen (see MainWorkspaceView::takeKeyboard).
    void takeKeyboard();

Q_SIGNALS:
    void projectSwitcherRequested();
    void logOutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeShell();

    SidebarView* sidebar_;
    MainWorkspaceView* mainView_;
    WorkspaceStore& store_;
    IntroductionTourHost* tour_ = nullptr;
};

}  // namespace dovede::app
