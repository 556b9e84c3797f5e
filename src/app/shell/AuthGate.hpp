#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/models/auth/AuthGateScreen.hpp"
#include "core/sync/ForegroundPollLoop.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede {
class AuthSessionStore;
class ClerkAuthProvider;
class Scheduler;
class UserDefaultsStoring;
class WorkspaceStore;
}  // namespace dovede

namespace dovede::app {

class SessionNoticeBar;
class SignedInWorkspaceHost;

// The window's root: restores the saved session once, keeps the session store on the
// configured account server, and shows the spinner, the sign-in screen or the signed-in
// workspace as the session store's state says.
class AuthGate : public QWidget {
    Q_OBJECT

public:
    struct Dependencies {
        WorkspaceStore& workspaceStore;
        AuthSessionStore& authStore;
        Scheduler& scheduler;
        // Holds the account server's address under "dovede.apiBaseURL" and the choice of
        // the sign-in screen under "dovede.clerkSignInEnabled".
        UserDefaultsStoring& defaults;
        // Builds the main window content inside the signed-in host.
        std::function<QWidget*(QWidget* parent)> makeWorkspaceContent;
        // A new e-mailed-code provider for each code screen; empty when this build has no
        // identity service, and then the password form is the sign-in screen.
        std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
        // One foreground freshness tick of the workspace; empty: nothing to poll.
        ForegroundPollLoop::Tick foregroundTick;
        // Whether the window's scene is active; empty: whether the window the gate stands
        // in is on screen (shown and not minimised), focused or not.
        std::function<bool()> windowActive;
    };

    explicit AuthGate(Dependencies dependencies, QWidget* parent = nullptr);
    ~AuthGate() override;

    // The screen on show, and its widget.
    AuthGateScreen screen() const { return screen_; }
    QWidget* currentScreen() const { return current_; }
    SignedInWorkspaceHost* workspaceHost() const;
    // The session store's notice while no one is signed in (the signed-in host shows its
    // own): a notice given at start, such as settings reset, is said before the sign-in.
    SessionNoticeBar* noticeBar() const { return notice_; }

    // Restores the saved session; runs once, the first time it is called.
    void start();
    // The address under "dovede.apiBaseURL" changed: the session store follows it.
    void apiBaseURLStringChanged();
    // The window became active or stopped being active.
    void windowActivityChanged();

protected:
    // The gate starts the first time it is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The gate as its own window (tests) is minimised and restored here.
    void changeEvent(QEvent* event) override;
    // The window the gate stands in is shown, hidden, minimised and restored here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string apiBaseURLString() const;
    void route();
    void showNotice();
    QWidget* makeScreen(AuthGateScreen screen);
    static void takeTheKeyboard(QWidget& screen);

    Dependencies dependencies_;
    AuthGateScreen screen_ = AuthGateScreen::checkingSession;
    QPointer<QWidget> current_;
    SessionNoticeBar* notice_ = nullptr;
    bool started_ = false;
    QPointer<QWidget> watchedWindow_;
    std::shared_ptr<void> subscription_;
    // Last: sign-in and bootstrap tasks run here, so they outlive the screens that
    // started them but not the gate.
    TaskScope tasks_;
};

}  // namespace dovede::app
