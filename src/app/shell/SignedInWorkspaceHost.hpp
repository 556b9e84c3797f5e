#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/sync/ForegroundPollLoop.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
class AuthSessionStore;
class Scheduler;
class WorkspaceStore;
}  // namespace dovede

namespace dovede::app {

class SessionNoticeBar;

// The signed-in window: the workspace content under the session store's notice, the
// workspace store bound to the account once per account (new tokens for the same account
// change nothing; the account's files are read off the main thread, a spinner in the
// content's place meanwhile), and the foreground poll of shared state while the window
// is active.
class SignedInWorkspaceHost : public QWidget {
    Q_OBJECT

public:
    struct Dependencies {
        WorkspaceStore& workspaceStore;
        AuthSessionStore& authStore;
        Scheduler& scheduler;
        // The account server's address as it is set now.
        std::function<std::string()> apiBaseURLString;
        // Builds the main window content inside the host.
        std::function<QWidget*(QWidget* parent)> makeContent;
        // One foreground freshness tick; empty: nothing to poll.
        ForegroundPollLoop::Tick foregroundTick;
        // Whether the window is the active one.
        std::function<bool()> windowActive;
    };

    explicit SignedInWorkspaceHost(Dependencies dependencies, QWidget* parent = nullptr);
    ~SignedInWorkspaceHost() override;

    const std::optional<UUID>& preparedAccountID() const { return preparedAccountID_; }
    QWidget* content() const { return content_; }
    // Whether the account's data is still being read: the spinner shows in the content's
    // place.
    bool isLoading() const;
    // The session store's one-time information (a session kept only for this run).
    SessionNoticeBar* noticeBar() const { return notice_; }
    // Follows the session store and the window's activity: loads a newly signed-in
    // account and starts or stops the poll.
    void refresh();

private:
    void showLoading(bool loading);

    // Hands the workspace store's one-time sentence (the window left a deleted shared
    // project) to the session store's notice, where it stays until dismissed.
    void takeWorkspaceNotice();

    Dependencies dependencies_;
    WorkspaceStoreSubscription workspaceSubscription_;
    QWidget* content_;
    QWidget* loading_ = nullptr;
    SessionNoticeBar* notice_ = nullptr;
    std::optional<UUID> preparedAccountID_;
    ForegroundPollLoop poll_;
    // Last: the load's completion points at this host.
    TaskScope tasks_;
};

}  // namespace dovede::app
