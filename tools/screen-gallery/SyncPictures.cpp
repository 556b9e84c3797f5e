// The shared board's freshness chip and the sync status sheet, and the sheet of a project
// kept on this computer.

#include "ScreenPictures.hpp"

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"

namespace dovede::gallery {

namespace {

// The shared board's freshness chip in the header, and the sync status sheet it
// opens, once up to date and once after a failure.
bool saveSharedSyncStates(const QDir& folder) {
    Screen team = collectiveBoard();
    auto& store = team.store();
    auto workspaces = store.sharedWorkspaces();
    SharedWorkspaceProject serverProject;
    serverProject.id = teamWorkspace;
    serverProject.name = "Team launch";
    serverProject.latestSequence = 214;
    workspaces[0].projects = {serverProject};
    store.setSharedWorkspaces(workspaces);
    auto bindings = store.sharedProjectBindings();
    bindings[0].lastServerSequence = 214;
    store.setSharedProjectBindings(bindings);
    store.sync().noteSharedCachedEventCount(214, bindings[0].localProjectID);
    store.setLoadedAccountEmail("ann@example.com");
    store.sync().recordSyncSuccess();
    team.settle();
    bool written = takePicture(folder, "sync-chip-up-to-date", team.window());
    // While a write is on its way the ring turns; caught a quarter of a turn in.
    store.setSharedWorkspaceWorking(true);
    team.advance(0.25);
    written = takePicture(folder, "sync-chip-syncing", team.window()) && written;
    store.setSharedWorkspaceWorking(false);
    team.settle();
    auto* main = team.window().findChild<app::MainWorkspaceView*>();
    if (main != nullptr) {
        main->openSyncStatus();
        team.settle();
        if (auto* sheet = main->syncStatusSheet()) written = takePicture(folder, "sync-status-panel-shared", *sheet) && written;
    }
    bindings[0].lastServerSequence = 201;
    store.setSharedProjectBindings(bindings);
    store.sync().recordSharedFailure(SharedWorkspaceAPIError::transport("The workspace server could not be reached."));
    store.sync().recordSyncSkip(SyncRefreshSkipReason::noToken);
    team.advance(3 * 60);
    written = takePicture(folder, "sync-chip-offline", team.window()) && written;
    if (main != nullptr && main->syncStatusSheet() != nullptr) {
        written = takePicture(folder, "sync-status-panel-failed", *main->syncStatusSheet()) && written;
    }
    return written;
}

// A project kept on this computer: the panel says where its history lies.
bool saveLocalSyncPanel(const QDir& folder) {
    bool written = true;
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    auto* main = sample.window().findChild<app::MainWorkspaceView*>();
    if (main != nullptr) {
        main->openSyncStatus();
        sample.settle();
        if (auto* sheet = main->syncStatusSheet()) written = takePicture(folder, "sync-status-panel-local", *sheet) && written;
    }
    return written;
}

}  // namespace

bool saveSync(const QDir& folder) {
    bool written = saveSharedSyncStates(folder);
    written = saveLocalSyncPanel(folder) && written;
    return written;
}

}  // namespace dovede::gallery
