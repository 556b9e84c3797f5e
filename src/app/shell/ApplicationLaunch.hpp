#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/support/platform/LogSink.hpp"

namespace dovede {
class AppUpdateController;
class AuthRefreshTokenStoring;
class AuthSessionStore;
class CurlHTTPTransport;
class QuitDeferral;
class QuitSendingWithWorldModelExport;
class SharedEditQuitSending;
class WorkspaceStore;
}  // namespace dovede

namespace dovede::app {

class JsonFileUserDefaults;
class MainWindow;
class QtBackgroundExecutor;
class QtMainQueue;
class QtScheduler;

// One run of the application, wired as the program runs it: the settings, the main-thread
// seams, the workspace store with its sync client, the session store with the account
// server's client and the key store, the update controller, the quit deferral and the
// window. `main` makes one; the end-to-end tests make one per simulated launch.
class ApplicationLaunch {
public:
    struct Options {
        // The refresh token's home; the desktop's key store when empty.
        std::shared_ptr<AuthRefreshTokenStoring> keyStore;
        LogSink log;
        bool reduceMotion = false;
        // Ends the application; QCoreApplication::quit when empty.
        std::function<void()> quitApplication;
        // The window's size and place kept in the settings between runs.
        bool remembersGeometry = true;
    };

    explicit ApplicationLaunch(Options options);
    ~ApplicationLaunch();
    ApplicationLaunch(const ApplicationLaunch&) = delete;
    ApplicationLaunch& operator=(const ApplicationLaunch&) = delete;

    // Shows the window, starts the update controller and hands it the launch's link.
    void start(const QString& url = QString());

    MainWindow& window() const { return *window_; }
    WorkspaceStore& store() const { return *store_; }
    AuthSessionStore& authStore() const { return *authStore_; }
    AppUpdateController& updates() const { return *updates_; }
    JsonFileUserDefaults& defaults() const { return *defaults_; }

private:
    // Ended in the reverse order: the background executor, which waits for its work, before
    // the main queue that work posts to.
    std::shared_ptr<JsonFileUserDefaults> defaults_;
    std::unique_ptr<QtMainQueue> mainQueue_;
    std::unique_ptr<QtScheduler> scheduler_;
    std::unique_ptr<QtBackgroundExecutor> backgroundExecutor_;
    std::shared_ptr<CurlHTTPTransport> transport_;
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<AuthSessionStore> authStore_;
    std::unique_ptr<AppUpdateController> updates_;
    std::unique_ptr<QuitDeferral> quitDeferral_;
    std::unique_ptr<SharedEditQuitSending> quitSending_;
    std::unique_ptr<QuitSendingWithWorldModelExport> quitWaits_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace dovede::app
