// The Settings section: Profile, General and the Teams pane.

#include "ScreenPictures.hpp"

#include <QDialog>
#include <QPushButton>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/profile/ProfilePane.hpp"
#include "app/screens/settings/teams/TeamCard.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

namespace dovede::gallery {

namespace {

// A team as the gallery shows it: the viewer ("vee") in the given role beside Amy and,
// when asked, a second owner; one pending invitation; linked to Acme when asked.
SharedTeam galleryTeam(const char* id, const char* name, SharedWorkspaceRole viewerRole, bool linked, bool secondOwner) {
    // The UUID texts are dereferenced without a check, so `id` has to be well-formed UUID text, as
    // the literals in this function are.
    SharedTeam made;
    made.id = *UUID::parse(id);
    made.name = name;
    made.role = viewerRole;
    made.projectCreationPolicy = TeamCreationPolicy::owners;
    // One UUID serves as both the membership id and the user id. Passing nullopt for `shown` gives
    // a member with an email but no display name, as Kofi has below.
    const auto member = [](const char* user, const char* email, std::optional<std::string> shown, SharedWorkspaceRole role) {
        SharedTeamMember made;
        made.id = *UUID::parse(user);
        made.userID = made.id;
        made.email = email;
        made.displayName = std::move(shown);
        made.role = role;
        return made;
    };
    // Amy's role is worked out so that the team has an owner whoever is viewing. With Vee as owner
    // and `secondOwner` false, Amy is a plain member and Vee is the sole owner; with Vee as
    // member, Amy becomes the owner; with Vee as owner and `secondOwner` true, both are owners.
    made.members = {member("00000000-0000-0000-0000-0000000000a1", "vee@example.com", "Vee Lindqvist", viewerRole),
                    member("00000000-0000-0000-0000-0000000000b2", "amy@example.com", "Amy Chen",
                           secondOwner || viewerRole == SharedWorkspaceRole::member ? SharedWorkspaceRole::owner
                                                                                   : SharedWorkspaceRole::member),
                    member("00000000-0000-0000-0000-0000000000c3", "kofi@example.com", std::nullopt,
                           SharedWorkspaceRole::member)};
    SharedTeamInvite invite;
    invite.id = *UUID::parse("00000000-0000-0000-0000-0000000000d4");
    invite.invitedEmail = "noor@example.com";
    invite.status = "pending";
    made.invites = {invite};
    made.workspaceIDs = {*UUID::parse("00000000-0000-0000-0000-0000000000e5"), *UUID::parse("00000000-0000-0000-0000-0000000000e6")};
    if (linked) {
        // Set only for a linked team; otherwise `companyLink` keeps the value a new SharedTeam
        // starts with.
        made.companyLink = CompanyLinkState::linked(SharedTeamCompanyLink{*UUID::parse("00000000-0000-0000-0000-0000000000f7"), "Acme", Instant{}});
    }
    return made;
}

}  // namespace

// The Settings section: the strip on Profile (signed in, then after a save), General, and
// the Teams pane in its states, with the create sheet refusing a name and the leave question.
bool saveSettings(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    // Ann, signed in again from her saved session, for the panes that show the account.
    ManualMainQueue authQueue;
    // The store made below is given references to this scheduler and to the queue, so both are
    // declared before it and are destroyed after it.
    VirtualScheduler authScheduler;
    const auto auth = signedInAnn(authScheduler, authQueue);
    auth->bootstrap().start();
    // Draining the queue carries the sign-in through. Ann's account server answers without
    // sleeping, so the virtual clock need not move.
    authQueue.runUntilIdle();
    // The account's queue is drained first, so that what it changes is there when the window comes
    // to rest.
    const auto settle = [&] {
        authQueue.runUntilIdle();
        screen.rest();
    };
    // The view gets a plain pointer; ownership stays with `auth` in this function.
    if (auto* main = screen.window().findChild<app::MainWorkspaceView*>()) main->setAuthStore(auth.get());
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    settle();
    // Looked up only after the move to Settings has settled. Without the screen there is nothing
    // to picture, so the function gives up before writing any file.
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    bool written = takePicture(folder, "settings-strip-profile", screen.window());
    // The cast gives null if another tab is in front; then the rename and its picture are passed
    // over and `written` stays as it was.
    if (auto* profile = qobject_cast<app::ProfilePane*>(settings->pane())) {
        profile->nameField()->setText("Ann Rivera");
        profile->saveName();
        // The save moves between the account's queue and the window's.
        for (int round = 0; round < 3; ++round) settle();
        // The call stands to the left of `&&` so that the picture is still taken after an earlier
        // one failed, while one false result keeps `written` false to the end. The later pictures
        // follow the same pattern.
        written = takePicture(folder, "settings-profile-saved", screen.window()) && written;
    }
    settings->openTab(DovedeSettingsTab::general);
    screen.rest();
    written = takePicture(folder, "settings-general", screen.window()) && written;
    settings->openTab(DovedeSettingsTab::teams);
    auto& teams = screen.store().teams();
    // The team states are put straight into the store, with no server involved. Each is followed
    // by a rest, so that the pane shows the new state before its picture is taken.
    teams.setTeamsState(TeamsLoadState::loaded({}));
    screen.rest();
    written = takePicture(folder, "settings-teams-empty", screen.window()) && written;
    teams.setTeamsState(TeamsLoadState::unavailable({}));
    screen.rest();
    written = takePicture(folder, "settings-teams-unavailable", screen.window()) && written;
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000101", "Design", SharedWorkspaceRole::owner, false, false)}));
    screen.rest();
    written = takePicture(folder, "settings-teams-owner", screen.window()) && written;
    // Vee is only a member here, which makes galleryTeam turn Amy into the owner even though no
    // second owner is asked for.
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000102", "Field research", SharedWorkspaceRole::member, false, false)}));
    screen.rest();
    written = takePicture(folder, "settings-teams-member", screen.window()) && written;
    // The ampersand and angle brackets are characters Qt can read as a shortcut marker or as rich
    // text, so this name shows how the pane renders them. This team stays loaded for the sheet and
    // the leave question below.
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000103", "Acme & <Partners>", SharedWorkspaceRole::owner, true, true)}));
    screen.rest();
    written = takePicture(folder, "settings-teams-linked", screen.window()) && written;
    if (auto* pane = screen.window().findChild<app::TeamsPane*>()) {
        pane->openCreateSheet();
        pane->createNameField()->setText("Acme design");
        screen.rest();
        written = takePictureOver(folder, "settings-teams-new-team", screen.window(), *pane->createSheet()) && written;
        pane->createButton()->click();
        screen.rest();
        written = takePictureOver(folder, "settings-teams-create-error", screen.window(), *pane->createSheet()) && written;
        // The sheet is closed before the card is used, so that it does not lie over the leave
        // question's picture.
        pane->createSheet()->reject();
        // The id is that of the linked team loaded last; a card for it exists only while that
        // state is in the store.
        if (auto* card = pane->card(*UUID::parse("00000000-0000-0000-0000-000000000103"))) {
            // Qt ignores click() on a disabled button, so the button is enabled first to make sure
            // the question can open.
            card->button("leave")->setEnabled(true);
            card->button("leave")->click();
            screen.rest();
            if (auto* question = pane->leaveQuestion()) {
                written = takePictureOver(folder, "settings-teams-leave-question", screen.window(), *question) && written;
                question->reject();
            }
        }
    }
    return written;
}

}  // namespace dovede::gallery
