// The Projects pane in the Settings section, and a shared project's agent reporting.

#include "ScreenPictures.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

namespace dovede::gallery {

namespace {

SharedWorkspace galleryWorkspace(int n, std::string name, SharedWorkspaceRole role, int members) {
    SharedWorkspace made;
    made.id = *UUID::parse(QStringLiteral("00000000-0000-0000-0000-0000000002%1").arg(n, 2, 10, QChar('0')).toStdString());
    made.name = std::move(name);
    made.role = role;
    made.updatedAt = pictureTime;
    const char* emails[] = {"vee@example.com", "amy@example.com", "kofi@example.com", "noor@example.com"};
    const char* names[] = {"Vee Lindqvist", "Amy Chen", "", "Noor Haddad"};
    for (int index = 0; index < members; ++index) {
        SharedWorkspaceMember member;
        member.id = UUID::random();
        member.userID = UUID::random();
        member.email = emails[index % 4];
        if (*names[index % 4]) member.displayName = names[index % 4];
        member.role = (index == 0) == (role == SharedWorkspaceRole::owner) ? SharedWorkspaceRole::owner
                                                                         : SharedWorkspaceRole::member;
        made.members.push_back(member);
    }
    SharedWorkspaceProject project;
    project.id = UUID::random();
    project.workspaceID = made.id;
    project.boardMode = n % 2 ? ProjectBoardMode::collective : ProjectBoardMode::personal;
    made.projects = {project};
    return made;
}

// A shared project's agent reporting in each of its states, the group alone at the width
// the detail gives it.
bool saveProjectReporting(const QDir& folder) {
    const AgentProjectRef project{*UUID::parse("00000000-0000-0000-0000-000000000401"),
                                  *UUID::parse("00000000-0000-0000-0000-000000000402")};
    AgentConnection claude;
    claude.id = *UUID::parse("00000000-0000-0000-0000-000000000403");
    claude.projectID = project.projectID;
    claude.clientKind = AgentConnectionClientKind::claude;
    claude.status = AgentConnectionStatus::connected;
    const std::pair<std::optional<AgentReportingState>, const char*> states[] = {
        {std::nullopt, "checking"},
        {AgentReportingState::on(), "on"},
        {AgentReportingState::off(AgentReportingOff::canTurnOn), "can-turn-on"},
        {AgentReportingState::off(AgentReportingOff::notOwner), "not-owner"},
        {AgentReportingState::off(AgentReportingOff::hasHistory), "has-tasks"},
        {AgentReportingState::unknown(), "unknown"},
    };
    bool written = true;
    for (const auto& [state, name] : states) {
        QWidget holder;
        QPalette colours = holder.palette();
        colours.setColor(QPalette::Window, app::Theme::canvas());
        holder.setPalette(colours);
        holder.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(28, 20, 28, 20);
        app::ProjectAgentReporting::Source source{
            [state](const UUID&) { return state; },
            [claude] { return std::vector<AgentConnection>{claude}; },
            [project] { return std::optional<UUID>(project.projectID); },
            [] { return true; },
            [](AgentProjectRef, std::function<void(std::optional<std::string>)>) {},
            [] {},
        };
        auto* group = new app::ProjectAgentReporting(std::move(source), project, "Roadmap", &holder);
        column->addWidget(group);
        holder.resize(640, 160);
        holder.show();
        QCoreApplication::processEvents();
        written = takePicture(folder, QStringLiteral("settings-projects-reporting-") + name, holder) && written;
        if (group->controlButton()->isVisible() && group->controlButton()->text().startsWith("Turn On")) {
            // The question before what cannot be undone, over a window of the scenes' size.
            holder.resize(windowSize());
            group->controlButton()->click();
            QCoreApplication::processEvents();
            if (auto* alert = group->confirmation()) {
                written = takePicture(folder, "settings-projects-reporting-turn-on-alert", holder) && written;
                alert->reject();
            }
        }
    }
    return written;
}

// The projects the pane lists: two of the viewer's, a team's, two deleted, and someone
// else's personal project the viewer was invited into.
struct ListedProjects {
    SharedWorkspace roadmap;
    SharedWorkspace field;
    SharedWorkspace launch;
    SharedWorkspace archive;
    SharedWorkspace attic;
    SharedWorkspace garden;
};

ListedProjects listedProjects() {
    auto roadmap = galleryWorkspace(1, "Roadmap", SharedWorkspaceRole::owner, 3);
    SharedWorkspaceInvite pending;
    pending.id = UUID::random();
    pending.workspaceID = roadmap.id;
    pending.invitedEmail = "sam@example.com";
    pending.status = "pending";
    roadmap.invites = {pending};
    auto field = galleryWorkspace(2, "Field notes & <drafts>", SharedWorkspaceRole::member, 2);
    field.ownerTeam = SharedWorkspaceOwnerTeam{*UUID::parse("00000000-0000-0000-0000-000000000301"), "Design",
                                               TeamCreationPolicy::everyone, SharedWorkspaceRole::member};
    field.ownerTeamID = field.ownerTeam->id;
    auto launch = galleryWorkspace(3, "Launch", SharedWorkspaceRole::owner, 1);
    auto archive = galleryWorkspace(4, "Archive", SharedWorkspaceRole::owner, 2);
    archive.deletedAt = pictureTime.addingSeconds(-5 * 3600.0);
    auto attic = galleryWorkspace(5, "Attic", SharedWorkspaceRole::member, 2);
    attic.deletedAt = pictureTime.addingSeconds(-30 * 3600.0);
    // Someone else's personal project the viewer was invited into.
    auto garden = galleryWorkspace(6, "Garden club", SharedWorkspaceRole::member, 3);
    return {roadmap, field, launch, archive, attic, garden};
}

// The projects listed in `store`, three bound to local projects, and an invitation.
void listProjects(WorkspaceStore& store, const ListedProjects& listed) {
    std::vector<SharedWorkspaceProjectBinding> bindings;
    for (const auto* bound : {&listed.roadmap, &listed.launch, &listed.archive}) {
        bindings.push_back(SharedWorkspaceProjectBinding(ProjectID("shared." + bound->projects[0].id.lowercaseString()),
                                                         bound->id, bound->projects[0].id, bound->name, bound->name,
                                                         bound->role, 0, bound->projects[0].boardMode));
    }
    store.setSharedProjectBindings(bindings);
    store.setSharedWorkspaces({listed.roadmap, listed.field, listed.launch, listed.archive, listed.attic, listed.garden});
    // An invitation as the server lists it, with the notice that names its project.
    SharedWorkspaceInvite invited;
    invited.id = UUID::random();
    invited.workspaceID = UUID::random();
    invited.invitedEmail = "vee@example.com";
    invited.status = "pending";
    invited.expiresAt = pictureTime.addingSeconds(30 * 3600.0);
    SharedWorkspaceNotification notice;
    notice.id = UUID::random();
    notice.workspaceID = invited.workspaceID;
    notice.type = "workspace_invite";
    notice.payload = {{"workspace_name", "Spring catalogue"}, {"invite_id", invited.id.lowercaseString()}};
    notice.createdAt = pictureTime.addingSeconds(-3600.0);
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invited)}, {notice});
}

// An invitation whose notice names its project to mislead: a right-to-left override that
// would reverse the name into another one, control characters and 500 characters in all.
void listMisleadingInvitation(WorkspaceStore& store) {
    SharedWorkspaceInvite invited;
    invited.id = UUID::random();
    invited.workspaceID = UUID::random();
    invited.invitedEmail = "vee@example.com";
    invited.status = "pending";
    invited.expiresAt = pictureTime.addingSeconds(50 * 3600.0);
    SharedWorkspaceNotification notice;
    notice.id = UUID::random();
    notice.workspaceID = invited.workspaceID;
    notice.type = "workspace_invite";
    std::string name = "\u202Eeugolatac gnirpS\u202C\x07\tPayroll ";
    while (name.size() < 500) name += "and more words ";
    name.resize(500);
    notice.payload = {{"workspace_name", name}, {"invite_id", invited.id.lowercaseString()}};
    notice.createdAt = pictureTime.addingSeconds(-3600.0);
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invited)}, {notice});
}

// What was typed into "Archive" and never sent, handed back once its workspace was
// deleted: shown above the projects with the text to copy, then dismissed again.
bool saveStrandedHandBack(const QDir& folder, Screen& screen, const ListedProjects& listed) {
    WorkspaceStore& store = screen.store();
    const ProjectID archive("shared." + listed.archive.projects[0].id.lowercaseString());
    SharedEditDraft typed{WorkItemID("work.gallery.banners"), archive, SharedEditDraft::Text{}, std::nullopt, true};
    typed.text->type("Order the banners", "Two metres wide, the blue ones, delivered by Friday.");
    store.sharedBoard().setSharedEdits({{typed.itemID, typed}});
    store.projects().applyTeardown(WorkspaceTeardownPlan::none());
    screen.rest();
    const bool written = takePicture(folder, "settings-projects-stranded-hand-back", screen.window());
    const auto stranded = store.projects().strandedHandBacks();
    for (const auto& notice : stranded) store.sharedBoard().dismissSharedEditHandBack(notice.handBackID);
    screen.rest();
    return written;
}

// The pane with an owner's and a member's project selected, its menu, the invitations,
// the recently deleted, and the invite refusal.
bool savePaneSelections(const QDir& folder, Screen& screen, app::ProjectsSettingsSection* pane,
                        const ListedProjects& listed) {
    pane->select(ProjectsPaneSelection::project(listed.roadmap.id));
    screen.rest();
    bool written = takePicture(folder, "settings-projects-owner", screen.window());
    if (auto* menu = pane->actionsButton()->menu()) {
        menu->popup(pane->actionsButton()->mapToGlobal(QPoint(0, pane->actionsButton()->height())));
        screen.rest();
        written = takePictureOver(folder, "settings-projects-menu", screen.window(), *menu) && written;
        menu->hide();
    }
    pane->select(ProjectsPaneSelection::project(listed.field.id));
    screen.rest();
    written = takePicture(folder, "settings-projects-member", screen.window()) && written;
    // The keyboard's focus on "Leave Project…": ringed, as every kit button is.
    if (auto* leave = screen.window().findChild<QPushButton*>("primaryLifecycleAction")) {
        leave->setFocus(Qt::TabFocusReason);
        screen.rest();
        written = takePicture(folder, "settings-projects-leave-focused", screen.window()) && written;
    }
    pane->select(ProjectsPaneSelection::invitations());
    screen.rest();
    written = takePicture(folder, "settings-projects-invitations", screen.window()) && written;
    if (auto* accept = screen.window().findChild<QPushButton*>("acceptInvitation")) {
        accept->setFocus(Qt::TabFocusReason);
        screen.rest();
        written = takePicture(folder, "settings-projects-invitations-accept-focused", screen.window()) && written;
    }
    listMisleadingInvitation(screen.store());
    screen.rest();
    written = takePicture(folder, "settings-projects-invitations-misleading-name", screen.window()) && written;
    listProjects(screen.store(), listed);
    screen.rest();
    pane->select(ProjectsPaneSelection::recentlyDeleted());
    screen.rest();
    written = takePicture(folder, "settings-projects-recently-deleted", screen.window()) && written;
    written = saveStrandedHandBack(folder, screen, listed) && written;

    pane->select(ProjectsPaneSelection::project(listed.roadmap.id));
    screen.rest();
    if (auto* detail = qobject_cast<app::ProjectDetailPane*>(pane->detail())) {
        detail->openInviteSheet();
        if (auto* sheet = detail->inviteSheet()) {
            sheet->emailField()->setText("bea@example.com");
            sheet->send();
            screen.rest();
            written = takePictureOver(folder, "settings-projects-invite-error", screen.window(), *sheet) && written;
            sheet->reject();
        }
    }
    return written;
}

// The create sheet with a team as owner, its help, the agents question, and reporting the
// server would not turn on.
bool saveCreateSheet(const QDir& folder, Screen& screen, app::ProjectsSettingsSection* pane) {
    bool written = true;
    // A team of the viewer's: the create sheet offers it as an owner, the move as a
    // destination.
    SharedTeam crew;
    crew.id = *UUID::parse("00000000-0000-0000-0000-000000000302");
    crew.name = "Crew";
    crew.role = SharedWorkspaceRole::owner;
    screen.store().teams().setTeamsState(TeamsLoadState::loaded({crew}));
    screen.rest();
    auto* main = screen.window().findChild<app::MainWorkspaceView*>();
    pane->showCreateProject();
    screen.rest();
    if (auto* create = main ? qobject_cast<app::CreateProjectSheet*>(main->sheet(SheetKind::createProject)) : nullptr) {
        create->nameField()->setText("Field kit");
        if (create->ownerRows().size() > 1) create->ownerRows()[1]->click();
        screen.rest();
        written = takePictureOver(folder, "settings-projects-create", screen.window(), *create) && written;
        create->helpButton()->click();
        screen.rest();
        if (auto* help = create->helpPopup()) {
            QPixmap picture = screen.window().grab();
            {
                QPainter painter(&picture);
                for (QWidget* over : {static_cast<QWidget*>(create), static_cast<QWidget*>(help)}) {
                    painter.drawPixmap(screen.window().mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->grab());
                }
            }
            written = writePicture(folder, "settings-projects-create-help", picture) && written;
            help->hide();
        }
        // Asked first whether agents may report into the new project.
        create->agentsBox()->setChecked(true);
        create->createButton()->click();
        screen.rest();
        if (auto* question = create->agentsConfirmation()) {
            written = takePictureOver(folder, "settings-projects-create-agents-question", screen.window(), *question) && written;
            question->reject();
            screen.rest();
        }
        // Created, but the server would not turn reporting on.
        create->showCreationAnswer("Field kit", std::nullopt, "Agent reporting isn't available on this server yet.");
        screen.rest();
        written = takePictureOver(folder, "settings-projects-create-without-reporting", screen.window(), *create) && written;
        create->reject();
        screen.rest();
    }
    return written;
}

// The four lifecycle modes with a move's refusal, and the notice when a sheet's project goes.
bool saveLifecycleSheets(const QDir& folder, Screen& screen, app::ProjectsSettingsSection* pane,
                         const ListedProjects& listed) {
    bool written = true;
    const std::pair<ProjectActionItem::Kind, const char*> modes[] = {
        {ProjectActionItem::Kind::remove, "settings-projects-delete"},
        {ProjectActionItem::Kind::transfer, "settings-projects-transfer"},
        {ProjectActionItem::Kind::move, "settings-projects-move"},
    };
    // The lifecycle sheet the window shows, as the shell's sheet table built it.
    const auto lifecycleSheet = [&screen] {
        auto* main = screen.window().findChild<app::MainWorkspaceView*>();
        return main ? qobject_cast<app::ProjectLifecycleSheet*>(main->sheet(SheetKind::projectLifecycle)) : nullptr;
    };
    for (const auto& [kind, name] : modes) {
        pane->requestLifecycle(listed.roadmap.id, kind);
        screen.rest();
        if (auto* sheet = lifecycleSheet()) {
            if (sheet->nameField()) sheet->nameField()->setText("roadmap");
            if (!sheet->choiceRows().empty()) sheet->choiceRows().front()->click();
            if (kind == ProjectActionItem::Kind::move && sheet->confirmButton()->isEnabled()) sheet->confirmButton()->click();
            screen.rest();
            written = takePictureOver(folder, name, screen.window(), *sheet) && written;
            // The ring on the buttons at the sheet's edges, as the keyboard leaves it there.
            if (kind != ProjectActionItem::Kind::move) {
                QPushButton* edge = sheet->secondConfirmButton() ? sheet->secondConfirmButton() : sheet->confirmButton();
                for (QPushButton* ringed : {edge, sheet->cancelButton()}) {
                    if (ringed == nullptr || !ringed->isEnabled()) continue;
                    ringed->setFocus(Qt::TabFocusReason);
                    screen.rest();
                    const QString ringName = QString::fromLatin1(name) +
                                             (ringed == edge ? QStringLiteral("-ring-confirm") : QStringLiteral("-ring-cancel"));
                    written = takePictureOver(folder, ringName, screen.window(), *sheet) && written;
                }
            }
            if (kind == ProjectActionItem::Kind::move) {
                // The server asks first whether the project's remote attachments may go.
                sheet->showMoveAnswer(WorkspaceOwnerMoveOutcome::needsDeletionConfirmation());
                screen.rest();
                written = takePictureOver(folder, "settings-projects-move-warning", screen.window(), *sheet) && written;
            }
            sheet->reject();
        }
    }
    pane->requestLifecycle(listed.field.id, ProjectActionItem::Kind::leave);
    screen.rest();
    if (auto* sheet = lifecycleSheet()) {
        written = takePictureOver(folder, "settings-projects-leave", screen.window(), *sheet) && written;
    }
    // Its project goes while the sheet is open: the sheet turns into the gone notice.
    screen.store().setSharedWorkspaces({listed.roadmap, listed.launch, listed.archive, listed.attic, listed.garden});
    screen.rest();
    // The pane's refresh runs from the store's queue and posts the list's new layout; taken
    // before that is delivered, the picture shows the old rows' places as gaps.
    screen.rest();
    QCoreApplication::sendPostedEvents();
    if (auto* gone = lifecycleSheet(); gone && gone->isGone()) {
        written = takePictureOver(folder, "settings-projects-gone", screen.window(), *gone) && written;
        gone->reject();
    }
    return written;
}

}  // namespace

// The Projects pane: empty, grouped by owner with an owner's and a member's detail, the
// invitations, the recently deleted, the invite refusal, the four lifecycle modes with a
// move's refusal, and the notice when a sheet's project goes.
bool saveProjects(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    screen.rest();
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    settings->openTab(DovedeSettingsTab::projects);
    screen.rest();
    bool written = takePicture(folder, "settings-projects-empty", screen.window());
    const ListedProjects listed = listedProjects();
    listProjects(screen.store(), listed);
    screen.rest();
    auto* pane = screen.window().findChild<app::ProjectsSettingsSection*>();
    if (pane == nullptr) return false;
    written = savePaneSelections(folder, screen, pane, listed) && written;
    written = saveCreateSheet(folder, screen, pane) && written;
    written = saveLifecycleSheets(folder, screen, pane, listed) && written;
    return saveProjectReporting(folder) && written;
}

}  // namespace dovede::gallery
