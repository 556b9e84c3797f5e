#pragma once

#include <QDir>

#include <functional>
#include <memory>
#include <string>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

class QWidget;

namespace dovede {
class AuthSessionStore;
}  // namespace dovede

namespace dovede::app {
class MainWindow;
}  // namespace dovede::app

namespace dovede::gallery {

// What the screens' scenes share: a fixed moment, a window over a prepared store, the
// people of a shared board and the accounts they sign in with.

// A fixed moment, so that relative dates in the pictures do not change from run to run.
inline const Instant pictureTime = Instant::fromUnixSeconds(std::int64_t{1'796'000'000});

// The people of the shared boards: the viewer Ann, a teammate, the workspace's owner, and
// the team's workspace.
inline const UUID viewerUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01");
inline const UUID teammateUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a02");
inline const UUID ownerUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a03");
inline const UUID teamWorkspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

// What a window over a store runs on in a scene, as the application hands it over: a main
// queue and a scheduler the scene moves by hand, background work done at once, an updater
// that never finds an update, and the quit deferral.
struct SceneRuntime {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};

    WorkspaceStore::Runtime storeRuntime() { return {queue, scheduler, executor}; }
};

// A store's configuration holding `snapshot`, on the fixed moment's clock.
WorkspaceStore::Configuration pictureConfiguration(WorkspaceSnapshot snapshot);

// One window over an in-memory store holding `snapshot`, as the application builds it.
class Screen {
public:
    explicit Screen(WorkspaceSnapshot snapshot);
    // A store made from `configuration`; `prepare` runs on it before the window is built.
    Screen(WorkspaceStore::Configuration configuration, const std::function<void(WorkspaceStore&)>& prepare);
    ~Screen();

    QWidget& window();
    WorkspaceStore& store() { return *store_; }
    // The main queue the store's work waits on; `settle` runs it.
    ManualMainQueue& queue() { return runtime_.queue; }
    void resize(QSize size);
    void settle();
    // Lets `seconds` of the store's time pass, and the window catch up.
    void advance(double seconds);
    // The window at rest: every ease and card transition the last change started has
    // played to its end, as a person sees it a moment later.
    void rest() { advance(1.0); }

private:
    SceneRuntime runtime_;
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<app::MainWindow> window_;
};

// The sample's tasks in `project`, called NAME, shared in the team's workspace with `mode`,
// Ann signed in.
WorkspaceStore::Configuration sharedProjectConfiguration(const ProjectID& project, const std::string& name,
                                                         ProjectBoardMode mode);

// The sample's tasks on a collective board shared by a team of three: the viewer holds
// some tasks, a teammate others, and the rest are there to take.
Screen collectiveBoard();
// The same board where the teammate has the viewer's name, "Ann Rivera": each is told
// apart by her address wherever she is named (the teammate's is `teammateEmail`).
Screen collectiveBoardOfNamesakes(std::string teammateEmail = "bob.stone@example.com");

// Ann's account on a server that signs her in again from her saved session at once and
// takes every profile name she saves (the sign-in scenes' server).
std::unique_ptr<AuthSessionStore> signedInAnn(Scheduler& scheduler, MainQueue& queue);

}  // namespace dovede::gallery
