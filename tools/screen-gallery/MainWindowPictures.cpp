// The window over the sample workspace and over an empty one.

#include "ScreenPictures.hpp"

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/projections/text/OpenFailurePresentation.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"

namespace dovede::gallery {

namespace {

// Takes every picture from one window, moved from state to state, so a state left in place shows
// in the pictures after it. The result is false once one picture fails, but the later ones are
// still attempted.
bool saveSampleWindow(const QDir& folder) {
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    bool written = takePicture(folder, "main-window-sample", sample.window());
    // An invitation waiting for the account: Settings in the sidebar counts it.
    SharedWorkspaceInvite invited;
    invited.id = *UUID::parse("00000000-0000-0000-0000-000000000101");
    invited.workspaceID = *UUID::parse("00000000-0000-0000-0000-000000000001");
    invited.invitedEmail = "vee@example.com";
    invited.status = "pending";
    // Thirty hours, 108000 seconds, counted from the fixed picture time and not from the clock.
    invited.expiresAt = pictureTime.addingSeconds(30 * 3600.0);
    sample.store().sharing().applySharedInboxForTesting({InboundInvitation::project(invited)}, {});
    sample.rest();
    // The call stands left of && so that an earlier failure can't short-circuit it and skip the
    // picture.
    written = takePicture(folder, "main-window-invitation-pending", sample.window()) && written;
    // Empties the shared inbox again, or the invitation would still be counted in the pictures
    // that follow.
    sample.store().sharing().applySharedInboxForTesting({}, {});
    sample.rest();
    // This mode is not set back, so the update answer and the missing application are also
    // pictured over the focus lists.
    sample.store().selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
    sample.rest();
    written = takePicture(folder, "main-window-focus-lists", sample.window()) && written;
    // Help, Check for Updates: the updater's answer over the window.
    auto& window = static_cast<app::MainWindow&>(sample.window());
    window.action(MenuCommand::checkForUpdates)->trigger();
    sample.rest();
    if (auto* answer = window.updateCheckAnswer()) {
        written = takePictureOver(folder, "update-check-answer", sample.window(), *answer) && written;
        // Dismissed before the next state, which is taken of the same window.
        answer->reject();
        sample.rest();
    }
    // A file no application on this computer opens: the window says which.
    sample.store().setLastError(OpenFailurePresentation::noApplication("stage-layout.dvzq"));
    sample.rest();
    written = takePicture(folder, "main-window-no-app-for-file", sample.window()) && written;
    sample.store().setLastError(std::nullopt);
    sample.rest();
    return written;
}

bool saveEmptyWindow(const QDir& folder) {
    Screen empty{WorkspaceSnapshot{}};
    return takePicture(folder, "main-window-empty", empty.window());
}

}  // namespace

bool saveMainWindow(const QDir& folder) {
    bool written = saveSampleWindow(folder);
    // The sample screen is already destroyed here, and the empty window is pictured even when the
    // sample failed.
    written = saveEmptyWindow(folder) && written;
    return written;
}

}  // namespace dovede::gallery
