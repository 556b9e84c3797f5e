#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/screens/projects/InvitationsPane.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/projects/RecentlyDeletedPane.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;

namespace projects_settings_section_tests {

UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

const UUID viewerUser = uuid(900);

SharedWorkspaceMember member(int user, SharedWorkspaceRole role, std::string email) {
    SharedWorkspaceMember made;
    made.id = uuid(500 + user);
    made.userID = user == 0 ? viewerUser : uuid(user);
    made.role = role;
    made.email = std::move(email);
    return made;
}

SharedWorkspace workspace(int n, std::string name, SharedWorkspaceRole role) {
    SharedWorkspace made;
    made.id = uuid(n);
    made.name = std::move(name);
    made.role = role;
    made.members = {member(0, role, "vee@example.com")};
    if (role == SharedWorkspaceRole::member) made.members.push_back(member(7, SharedWorkspaceRole::owner, "o@example.com"));
    return made;
}

// A store without a server client, its shared state written by the test; the pane reads
// the viewer and the local copies from the test.
struct Harness {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::set<UUID> localCopies;

    Harness() {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    app::ProjectsPaneStores stores() {
        WorkspaceStore& s = *store;
        return {WorkspaceStoreNotifications(s),
                s.projects(),
                s.sharing(),
                s.teams(),
                s.connections(),
                s.tasks(),
                [&s]() -> const std::vector<SharedWorkspace>& { return s.sharedWorkspaces(); },
                [] { return std::optional<UUID>(viewerUser); },
                [&s] { return s.isSharedWorkspaceWorking(); },
                [this](const UUID& id) -> std::optional<ProjectID> {
                    if (!localCopies.contains(id)) return std::nullopt;
                    return ProjectID("shared." + id.lowercaseString());
                },
                [&s] { return s.activeProjectID(); },
                [&s] { return s.projectionNow(); },
                [] { return std::string("en_US"); },
                {[&s] { return s.lastError(); }, [&s](std::optional<std::string> e) { s.setLastError(std::move(e)); }}};
    }
};

QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            texts << "--";
        } else {
            texts << action->text() + (action->isEnabled() ? "" : " [off]");
        }
    }
    return texts;
}

void pressKey(QWidget* target, Qt::Key key) { QTest::keyClick(target, key); }

// The detail areas on screen: one at a time, also before replaced ones are deleted.
int shownDetails(const QWidget& pane) {
    int shown = 0;
    for (auto* detail : pane.findChildren<app::ProjectDetailPane*>()) shown += detail->isVisible() ? 1 : 0;
    return shown;
}

class ProjectsSettingsSectionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anEmptyPaneShowsItsEmptyStateAndLetsArrowsPass() {
        Harness h;
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 600);
        pane.show();
        QVERIFY(pane.rowsInOrder().empty());
        QCOMPARE(pane.detail()->objectName(), QString("projectsEmpty"));
        QVERIFY(!pane.actionsButton()->isEnabled());
        // With no entries the arrow is not taken: it reaches the sidebar itself.
        QTest::keyClick(pane.sidebar(), Qt::Key_Down);
        QVERIFY(!pane.shownSelection());
    }

    void rowsAreKeptByIdAndTheSelectionMovesWhenItsProjectGoes() {
        Harness h;
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner),
                                      workspace(2, "Beta", SharedWorkspaceRole::member)});
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 600);
        pane.show();
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(1)));
        auto* beta = pane.row(ProjectsPaneSelection::project(uuid(2)));
        QVERIFY(beta);
        QTest::mouseClick(beta, Qt::LeftButton);
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(2)));
        QVERIFY(beta->isSelected());
        QCOMPARE(beta->accessibleName(), QString("Beta, 2 members"));
        QCoreApplication::processEvents();
        QCOMPARE(shownDetails(pane), 1);

        // Arrows step and clamp at the ends.
        pressKey(pane.sidebar(), Qt::Key_Up);
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(1)));
        pressKey(pane.sidebar(), Qt::Key_Up);
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(1)));
        pressKey(pane.sidebar(), Qt::Key_Down);
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(2)));

        // Renaming keeps the same row widget; a project that goes takes the selection with it.
        auto renamed = workspace(2, "Beta & Co", SharedWorkspaceRole::member);
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner), renamed});
        QCOMPARE(pane.row(ProjectsPaneSelection::project(uuid(2))), beta);
        QCOMPARE(beta->titleText(), QString("Beta & Co"));
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner)});
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::project(uuid(1)));
        QCOMPARE(pane.rowsInOrder().size(), std::size_t{1});
    }

    void theMenuCarriesReasonsAndWorkDisablesEveryAction() {
        Harness h;
        auto owned = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        h.store->setSharedWorkspaces({owned});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        QCOMPARE(menuTexts(pane.actionsButton()->menu()),
                 (QStringList{"Transfer Ownership\u2026 [off]", "This project isn't on this computer yet. [off]",
                              "Move to a Team\u2026 [off]", "This project isn't on this computer yet. [off]", "--",
                              "Delete Project\u2026 [off]", "This project isn't on this computer yet. [off]"}));
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({owned, workspace(2, "Beta", SharedWorkspaceRole::owner)});
        QCOMPARE(menuTexts(pane.actionsButton()->menu()),
                 (QStringList{"Transfer Ownership\u2026 [off]", "Invite someone first: ownership goes to another member. [off]",
                              "Move to a Team\u2026", "--", "Delete Project\u2026"}));
        auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
        QVERIFY(detail);
        QVERIFY(detail->primaryButton()->isEnabled());
        QVERIFY(detail->inviteButton()->isEnabled());

        h.store->setSharedWorkspaceWorking(true);
        QCOMPARE(menuTexts(pane.actionsButton()->menu()),
                 (QStringList{"Transfer Ownership\u2026 [off]", "Invite someone first: ownership goes to another member. [off]",
                              "Move to a Team\u2026 [off]", "--", "Delete Project\u2026 [off]"}));
        QVERIFY(!detail->primaryButton()->isEnabled());
        QVERIFY(detail->primaryReason()->isHidden());
        QVERIFY(!detail->inviteButton()->isEnabled());
    }

    void theInviteSheetSendsOnlyAnAddressAndKeepsItsRefusal() {
        Harness h;
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner)});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
        detail->openInviteSheet();
        auto* sheet = detail->inviteSheet();
        QVERIFY(sheet);
        sheet->emailField()->setText("bea.example.com");
        QVERIFY(!sheet->sendButton()->isEnabled());
        sheet->send();
        QVERIFY(sheet->errorLine()->isHidden());
        sheet->emailField()->setText("  bea@example.com ");
        QVERIFY(sheet->sendButton()->isEnabled());
        sheet->send();
        h.queue.runUntilIdle();
        // Without a server the store refuses; the sheet stays with the address and the reason.
        QVERIFY(detail->inviteSheet() == sheet);
        QCOMPARE(sheet->errorLine()->text(), QString("Shared workspace invites require a signed-in online session."));
        QCOMPARE(sheet->emailField()->text(), QString("  bea@example.com "));
    }

    void eachLifecycleModeEnablesItsConfirmByItsOwnRule() {
        Harness h;
        auto owned = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        owned.members.push_back(member(8, SharedWorkspaceRole::member, "bea@example.com"));
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({owned});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();

        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::remove);
        auto* sheet = pane.lifecycleSheet();
        QVERIFY(sheet);
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->nameField()->setText("Alpha.");
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->nameField()->setText(" alpha ");
        QVERIFY(sheet->confirmButton()->isEnabled());
        // Return confirms nothing; Escape cancels.
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(sheet->isVisible());
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!pane.lifecycleSheet() || !pane.lifecycleSheet()->isVisible());

        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::transfer);
        sheet = pane.lifecycleSheet();
        QVERIFY(!sheet->confirmButton()->isEnabled() && !sheet->secondConfirmButton()->isEnabled());
        QCOMPARE(sheet->choiceRows().size(), std::size_t{1});
        sheet->choiceRows()[0]->click();
        QVERIFY(sheet->confirmButton()->isEnabled() && sheet->secondConfirmButton()->isEnabled());
        h.store->setSharedWorkspaceWorking(true);
        QVERIFY(!sheet->confirmButton()->isEnabled());
        h.store->setSharedWorkspaceWorking(false);

        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::move);
        sheet = pane.lifecycleSheet();
        // No teams: nowhere to move, and the confirm stays off.
        QVERIFY(sheet->findChild<QLabel*>("nowhereToMove"));
        QVERIFY(!sheet->confirmButton()->isEnabled());

        // The project goes while its sheet is open: the sheet turns into the gone notice.
        h.store->setSharedWorkspaces({});
        QVERIFY(pane.goneSheet());
        QVERIFY(pane.goneSheet()->isVisible());
    }

    void theMoveKeepsItsChoiceAndShowsItsFailureInPlace() {
        Harness h;
        SharedTeam crew;
        crew.id = uuid(70);
        crew.name = "Crew";
        crew.role = SharedWorkspaceRole::owner;
        h.store->teams().setTeamsState(TeamsLoadState::loaded({crew}));
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner)});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::move);
        auto* sheet = pane.lifecycleSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->choiceRows().size(), std::size_t{1});
        QCOMPARE(sheet->choiceRows()[0]->text(), QString("Crew"));
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->choiceRows()[0]->click();
        QVERIFY(sheet->choiceRows()[0]->isChecked());
        QCOMPARE(sheet->confirmButton()->text(), QString("Move project"));
        QVERIFY(sheet->confirmButton()->isEnabled());
        QVERIFY(sheet->warningBox()->isHidden());
        // Without a server the store refuses: the sheet stays open with the choice and the sentence.
        sheet->confirmButton()->click();
        h.queue.runUntilIdle();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->errorLine()->text(), QString("Teams require a signed-in online session."));
        QCOMPARE(sheet->moveChoice().destination->title, std::string("Crew"));
        QVERIFY(sheet->confirmButton()->isEnabled());
        // Choosing again clears the error.
        sheet->choiceRows()[0]->click();
        QVERIFY(sheet->errorLine()->isHidden());
        QVERIFY(pane.noticeLine()->text().isEmpty());
    }

    void invitationsAndRecentlyDeletedPanes() {
        Harness h;
        auto gone = workspace(3, "Archive", SharedWorkspaceRole::member);
        gone.deletedAt = h.store->projectionNow().addingSeconds(-3600);
        auto ownedGone = workspace(4, "Attic", SharedWorkspaceRole::owner);
        ownedGone.deletedAt = h.store->projectionNow().addingSeconds(-7200);
        h.store->setSharedWorkspaces({gone, ownedGone});
        SharedWorkspaceInvite invite;
        invite.id = uuid(40);
        invite.workspaceID = uuid(5);
        invite.status = "pending";
        invite.expiresAt = h.store->projectionNow().addingSeconds(72 * 3600);
        h.store->sharing().applySharedInboxForTesting({InboundInvitation::project(invite)}, {});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        // No live project: the first entry, the invitations, is chosen.
        QCOMPARE(pane.shownSelection(), ProjectsPaneSelection::invitations());
        pane.select(ProjectsPaneSelection::recentlyDeleted());
        auto* deleted = qobject_cast<app::RecentlyDeletedPane*>(pane.detail());
        QVERIFY(deleted);
        QCOMPARE(deleted->rowTexts(),
                 (QStringList{"Archive|Deleted. Restorable for 35 more hours.|Only its owner can restore it.",
                              "Attic|Deleted. Restorable for 34 more hours.|Restore it on a computer that has it."}));
        pane.select(ProjectsPaneSelection::invitations());
        auto* invitations = qobject_cast<app::InvitationsPane*>(pane.detail());
        QVERIFY(invitations);
        QCOMPARE(invitations->acceptButtons().size(), std::size_t{1});
        h.store->setSharedWorkspaceWorking(true);
        QVERIFY(!invitations->acceptButtons()[0]->isEnabled());
        QCOMPARE(pane.row(ProjectsPaneSelection::invitations())->accessibleName(), QString("Invitations, 1"));
    }
};

}  // namespace projects_settings_section_tests

using projects_settings_section_tests::ProjectsSettingsSectionTests;

QTEST_MAIN(ProjectsSettingsSectionTests)
#include "ProjectsSettingsSectionTests.moc"
