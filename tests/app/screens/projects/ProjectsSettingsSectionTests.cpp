#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/kit/text/WrappingLabel.hpp"
#include "app/screens/projects/InvitationsPane.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/projects/RecentlyDeletedPane.hpp"
#include "core/projections/selection/DecisionPressPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "app/support/ProjectsPaneHarness.hpp"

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

// The pane over a store whose shared state the test writes, seen by `viewerUser`.
struct Harness : app_test_support::ProjectsPaneHarness {
    explicit Harness(std::unordered_map<PersonID, Person> people = {})
        : ProjectsPaneHarness(viewerUser, std::move(people)) {}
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

// What holds the pane: it hears only the keys the pane lets pass.
struct KeyCatcher : QWidget {
    int arrows = 0;
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) ++arrows;
    }
};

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

    // Up and Down step through every entry, the invitations and the recently deleted
    // included, while the list holds focus; at either end the step stays and the key is
    // still taken. Only an empty list lets them pass.
    void arrowsStepTheEntriesAndPassOnlyWhenThereAreNone() {
        Harness h;
        auto gone = workspace(3, "Archive", SharedWorkspaceRole::owner);
        gone.deletedAt = h.store->projectionNow().addingSeconds(-60);
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner),
                                      workspace(2, "Beta", SharedWorkspaceRole::member), gone});
        SharedWorkspaceInvite invite;
        invite.id = uuid(40);
        invite.workspaceID = uuid(5);
        invite.status = "pending";
        invite.expiresAt = h.store->projectionNow().addingSeconds(3600);
        h.store->sharing().applySharedInboxForTesting({InboundInvitation::project(invite)}, {});
        KeyCatcher holder;
        auto* pane = new app::ProjectsSettingsSection(h.stores(), &holder);
        holder.resize(900, 600);
        holder.show();
        const auto invitations = ProjectsPaneSelection::invitations();
        const auto alpha = ProjectsPaneSelection::project(uuid(1));
        const auto beta = ProjectsPaneSelection::project(uuid(2));
        const auto deleted = ProjectsPaneSelection::recentlyDeleted();
        QCOMPARE(pane->shownSelection(), alpha);
        const struct {
            Qt::Key key;
            ProjectsPaneSelection expected;
        } steps[] = {
            {Qt::Key_Up, invitations}, {Qt::Key_Up, invitations}, {Qt::Key_Down, alpha},  {Qt::Key_Down, beta},
            {Qt::Key_Down, deleted},   {Qt::Key_Down, deleted},   {Qt::Key_Up, beta},
        };
        for (const auto& step : steps) {
            pressKey(pane->sidebar(), step.key);
            QCOMPARE(pane->shownSelection(), step.expected);
            QVERIFY(pane->row(step.expected)->isSelected());
        }
        QCOMPARE(holder.arrows, 0);
        QTest::mouseClick(pane->row(alpha), Qt::LeftButton);
        QCOMPARE(pane->shownSelection(), alpha);
        // A row that holds the keyboard (after Tab or a click) steps the list too.
        pressKey(pane->row(alpha), Qt::Key_Down);
        QCOMPARE(pane->shownSelection(), beta);
        pressKey(pane->row(beta), Qt::Key_Up);
        QCOMPARE(pane->shownSelection(), alpha);
        QCOMPARE(holder.arrows, 0);

        // Nothing listed: the arrows are not the pane's.
        h.store->sharing().applySharedInboxForTesting({}, {});
        h.store->setSharedWorkspaces({});
        QVERIFY(pane->rowsInOrder().empty());
        pressKey(pane->sidebar(), Qt::Key_Down);
        pressKey(pane->sidebar(), Qt::Key_Up);
        QCOMPARE(holder.arrows, 2);
        QVERIFY(!pane->shownSelection());
    }

    // The reporting states are asked for when the list of workspaces changes and some
    // project's state was never read; not when the pane first shows, nor for a rename.
    // Without a server client a read leaves every asked project unknown, which is how the
    // test sees that it happened.
    void reportingIsReadOnlyWhenTheListChangesWithAnUnreadProject() {
        Harness h;
        const auto withProject = [](int n, const char* name) {
            auto made = workspace(n, name, SharedWorkspaceRole::owner);
            SharedWorkspaceProject project;
            project.id = uuid(100 + n);
            project.workspaceID = made.id;
            made.projects = {project};
            return made;
        };
        h.store->setSharedWorkspaces({withProject(1, "Alpha")});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        const auto& states = h.store->connections().agentReportingStates();
        QVERIFY(states.empty());
        h.store->setSharedWorkspaces({withProject(1, "Alpha renamed")});
        QVERIFY(states.empty());
        h.store->setSharedWorkspaces({withProject(1, "Alpha"), withProject(2, "Beta")});
        QCOMPARE(states.size(), std::size_t{2});
        QCOMPARE(states.at(uuid(102)), AgentReportingState::unknown());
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

    // Each member row shows the name her account gives: the server's display name, or else
    // the part of the address before "@"; never a project person's name, not even one
    // carrying her address, and never the raw address as the name.
    void memberRowsShowTheNamesTheRuleGives() {
        Person cy;
        cy.id = PersonID("person.cy");
        cy.name = "Cy Okafor";
        cy.email = "CY@example.com";
        Harness h({{cy.id, cy}});
        auto owned = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        owned.members[0].displayName = "Vee Lindqvist";
        owned.members.push_back(member(8, SharedWorkspaceRole::member, "cy@example.com"));
        owned.members.push_back(member(9, SharedWorkspaceRole::member, "dee.ray@example.com"));
        h.store->setSharedWorkspaces({owned});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
        QVERIFY(detail);
        QCOMPARE(detail->memberRowTexts(), (QStringList{"Vee Lindqvist|vee@example.com|You",
                                                        "cy|cy@example.com|Member",
                                                        "dee.ray|dee.ray@example.com|Member"}));
    }

    // A project's members are many: each is one widget, and a long address is cut to the
    // width the pane has rather than widening it.
    void memberRowsAreOneWidgetEachAndKeepToThePanesWidth() {
        Harness h;
        auto owned = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        const std::string longAddress = std::string(300, 'l') + "@example.com";
        owned.members.push_back(member(8, SharedWorkspaceRole::member, longAddress));
        h.store->setSharedWorkspaces({owned});
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 700);
        pane.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
        QVERIFY(detail);
        const QString address = QString::fromStdString(longAddress);
        QWidget* row = nullptr;
        for (auto* widget : detail->findChildren<QWidget*>()) {
            // Named by its address's local part, bounded as any name.
            if (widget->accessibleName() == QString(200, 'l') + ", " + address + ", Member") {
                row = widget;
            }
        }
        QVERIFY(row);
        QVERIFY(row->findChildren<QWidget*>().isEmpty());
        QVERIFY(row->isVisible());
        QVERIFY(row->width() > 0);
        QVERIFY(row->mapTo(&pane, QPoint(row->width(), 0)).x() <= pane.width());
        QVERIFY(detail->width() <= pane.width());
    }

    // Return in the address field does what "Send Invite" does: nothing without an "@" (no
    // sentence, the sheet stays), and with one the invitation goes out, the sheet staying
    // open with the refusal rather than closing on nothing.
    void returnInTheInviteFieldSends() {
        Harness h;
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner)});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
        detail->openInviteSheet();
        auto* sheet = detail->inviteSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->defaultButton(), sheet->sendButton());
        QTest::keyClicks(sheet->emailField(), "bea.example.com");
        QTest::keyClick(sheet->emailField(), Qt::Key_Return);
        h.queue.runUntilIdle();
        QVERIFY(detail->inviteSheet() == sheet && sheet->isVisible());
        QVERIFY(sheet->errorLine()->isHidden());
        sheet->emailField()->setText("bea@example.com");
        QTest::keyClick(sheet->emailField(), Qt::Key_Return);
        h.queue.runUntilIdle();
        QVERIFY(detail->inviteSheet() == sheet && sheet->isVisible());
        QCOMPARE(sheet->errorLine()->text(), QString("Shared workspace invites require a signed-in online session."));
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
        auto* sheet = h.lifecycle.data();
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
        QVERIFY(!h.lifecycle || !h.lifecycle->isVisible());
        QVERIFY(!h.store->selection().presentedSheet(SheetKind::projectLifecycle));

        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::transfer);
        sheet = h.lifecycle.data();
        QVERIFY(!sheet->confirmButton()->isEnabled() && !sheet->secondConfirmButton()->isEnabled());
        QCOMPARE(sheet->choiceRows().size(), std::size_t{1});
        sheet->choiceRows()[0]->click();
        QVERIFY(sheet->confirmButton()->isEnabled() && sheet->secondConfirmButton()->isEnabled());
        h.store->setSharedWorkspaceWorking(true);
        QVERIFY(!sheet->confirmButton()->isEnabled());
        h.store->setSharedWorkspaceWorking(false);

        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::move);
        sheet = h.lifecycle.data();
        // No teams: nowhere to move, and the confirm stays off.
        QVERIFY(sheet->findChild<QLabel*>("nowhereToMove"));
        QVERIFY(!sheet->confirmButton()->isEnabled());

        // The project goes while its sheet is open: the sheet turns into the gone notice,
        // which Return closes.
        h.store->setSharedWorkspaces({});
        QVERIFY(sheet->isGone());
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->confirmButton());
        // Once the notice is on screen (its button shows on the next turn).
        QCoreApplication::processEvents();
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!h.lifecycle || !h.lifecycle->isVisible());
        QVERIFY(!h.store->selection().presentedSheet(SheetKind::projectLifecycle));

        // Asked for a project no longer listed, the sheet opens as the gone notice.
        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::leave);
        QVERIFY(h.lifecycle && h.lifecycle->isGone());
        QVERIFY(h.lifecycle->closeGoneButton());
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
        auto* sheet = h.lifecycle.data();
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

    // An invitation titled by a server's notice to mislead: a right-to-left override, control
    // characters and 500 characters. The title shows the controls, never obeys or boxes
    // them, and is cut with an ellipsis before the kind chip is.
    void aMisleadingInvitationTitleIsShownAsWrittenAndKeepsItsChip() {
        Harness h;
        SharedWorkspaceInvite invite;
        invite.id = uuid(40);
        invite.workspaceID = uuid(5);
        invite.invitedEmail = "vee@example.com";
        invite.status = "pending";
        invite.expiresAt = h.store->projectionNow().addingSeconds(72 * 3600);
        SharedWorkspaceNotification notice;
        notice.workspaceID = invite.workspaceID;
        notice.type = "workspace_invite";
        std::string name = "\u202Eeugolatac\x07\t";
        while (name.size() < 500) name += "spring ";
        name.resize(500);
        notice.payload = {{"workspace_name", name}, {"invite_id", invite.id.lowercaseString()}};
        h.store->sharing().applySharedInboxForTesting({InboundInvitation::project(invite)}, {notice});
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 600);
        pane.show();
        pane.select(ProjectsPaneSelection::invitations());
        auto* invitations = qobject_cast<app::InvitationsPane*>(pane.detail());
        QVERIFY(invitations);
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QString title = invitations->rowTexts().front().section('|', 0, 0);
        QVERIFY(title.startsWith(QString::fromUtf8("\u2068[U+202E]eugolatac[U+0007][U+0009]spring")));
        QVERIFY(title.endsWith(QChar(0x2069)));
        for (const QChar c : title) {
            QVERIFY(c.category() != QChar::Other_Control);
            QVERIFY(c != QChar(0x202E));
        }
        QLabel* chip = nullptr;
        QLabel* titleLabel = nullptr;
        for (auto* label : invitations->findChildren<QLabel*>()) {
            if (label->text() == "Project") chip = label;
            if (label->text() == title) titleLabel = label;
        }
        QVERIFY(chip && titleLabel);
        QVERIFY(chip->isVisible());
        // The chip keeps its whole word on the row's line, beside the cut title.
        QVERIFY(chip->width() >= chip->sizeHint().width());
        QCOMPARE(chip->geometry().center().y(), titleLabel->geometry().center().y());
        auto* wrapping = dynamic_cast<app::WrappingLabel*>(titleLabel);
        QVERIFY(wrapping);
        QVERIFY(wrapping->isElided());
        QVERIFY(wrapping->visibleLines().front().contains(QChar(0x2026)));
        QVERIFY(titleLabel->geometry().right() < chip->geometry().left());
    }

    // The pointer rests on the first invitation's Accept when that invitation leaves the
    // list (withdrawn, or accepted on another device): the next one's Accept takes its
    // place, and a click there a moment after the change accepts nothing; once the moment
    // has passed, a click there accepts it.
    void anAcceptThatTookTheLeftInvitationsPlaceTakesNoClickForAMoment() {
        Harness h;
        const Instant start = h.store->projectionNow();
        const auto invite = [&](int n) {
            SharedWorkspaceInvite made;
            made.id = uuid(40 + n);
            made.workspaceID = uuid(5 + n);
            made.invitedEmail = "vee" + std::to_string(n) + "@example.com";
            made.status = "pending";
            made.expiresAt = start.addingSeconds(48 * 3600);
            return InboundInvitation::project(made);
        };
        h.store->sharing().applySharedInboxForTesting({invite(0), invite(1)}, {});
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 600);
        pane.show();
        pane.select(ProjectsPaneSelection::invitations());
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto* invitations = qobject_cast<app::InvitationsPane*>(pane.detail());
        QVERIFY(invitations);
        QCOMPARE(invitations->acceptButtons().size(), std::size_t{2});
        const QPushButton* left = invitations->acceptButtons()[0];
        const QPoint place = left->mapTo(&pane, left->rect().center());

        h.scheduler.advance(5);
        h.store->sharing().applySharedInboxForTesting({invite(1)}, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(invitations->acceptButtons().size(), std::size_t{1});
        QPushButton* next = invitations->acceptButtons()[0];
        QVERIFY(next->isVisible() && next->isEnabled());
        QCOMPARE(next->mapTo(&pane, next->rect().center()), place);
        QCOMPARE(invitations->rowTexts().front().section('|', 0, 0), QString("\u2068vee1@example.com\u2069"));
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        h.queue.runUntilIdle();
        // Nothing asked of the server: with no session here, an acceptance says so.
        QCOMPARE(h.store->lastError(), std::nullopt);
        h.scheduler.advance(DecisionPressPolicy::settleSeconds / 2);
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        h.queue.runUntilIdle();
        QCOMPARE(h.store->lastError(), std::nullopt);

        h.scheduler.advance(DecisionPressPolicy::settleSeconds / 2);
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        h.queue.runUntilIdle();
        QVERIFY(h.store->lastError());
    }

    // A clock tick moves the rows' phrases in the widgets already on screen: none is built
    // anew (a rebuild leaves the old ones behind, hidden, until the loop deletes them).
    void aTickMovesTheListPanesTextsInTheirOwnRows() {
        Harness h;
        const Instant start = h.store->projectionNow();
        auto gone = workspace(3, "Archive", SharedWorkspaceRole::member);
        gone.deletedAt = start.addingSeconds(-3600);
        h.store->setSharedWorkspaces({gone});
        const auto invite = [&](int n, double expiresIn) {
            SharedWorkspaceInvite made;
            made.id = uuid(40 + n);
            made.workspaceID = uuid(5 + n);
            made.invitedEmail = "vee" + std::to_string(n) + "@example.com";
            made.status = "pending";
            made.expiresAt = start.addingSeconds(expiresIn);
            return InboundInvitation::project(made);
        };
        h.store->sharing().applySharedInboxForTesting({invite(0, 24 * 3600), invite(1, 60 * 3600 + 30)}, {});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();

        auto* invitations = qobject_cast<app::InvitationsPane*>(pane.detail());
        QVERIFY(invitations);
        auto widgets = invitations->findChildren<QWidget*>();
        const auto accepts = invitations->acceptButtons();
        h.store->setProjectionNow(start.addingSeconds(60));
        QCOMPARE(invitations->rowTexts(),
                 (QStringList{"\u2068vee0@example.com\u2069|Project|Invited to a shared project. Expires today.|Accept",
                              "\u2068vee1@example.com\u2069|Project|Invited to a shared project. Expires in 2 days.|Accept"}));
        QCOMPARE(invitations->findChildren<QWidget*>(), widgets);
        QCOMPARE(invitations->acceptButtons(), accepts);
        // Another invitation changes the set: the rows are built for it.
        h.store->sharing().applySharedInboxForTesting({invite(0, 24 * 3600), invite(1, 60 * 3600 + 30), invite(2, 30 * 3600)},
                                                      {});
        QCOMPARE(invitations->rowTexts().size(), 3);
        QCOMPARE(invitations->rowTexts()[1],
                 QString("\u2068vee2@example.com\u2069|Project|Invited to a shared project. Expires tomorrow.|Accept"));
        QVERIFY(invitations->acceptButtons()[0] != accepts[0]);

        pane.select(ProjectsPaneSelection::recentlyDeleted());
        auto* deleted = qobject_cast<app::RecentlyDeletedPane*>(pane.detail());
        QVERIFY(deleted);
        QCOMPARE(deleted->rowTexts(),
                 (QStringList{"Archive|Deleted. Restorable for 35 more hours.|Only its owner can restore it."}));
        widgets = deleted->findChildren<QWidget*>();
        h.store->setProjectionNow(start.addingSeconds(3 * 3600 + 60));
        QCOMPARE(deleted->rowTexts(),
                 (QStringList{"Archive|Deleted. Restorable for 32 more hours.|Only its owner can restore it."}));
        QCOMPARE(deleted->findChildren<QWidget*>(), widgets);
        for (auto* label : deleted->findChildren<QLabel*>()) {
            if (label->text().startsWith("Deleted.")) {
                QCOMPARE(label->text(), QString("Deleted. Restorable for 32 more hours."));
            }
        }
    }

    // Whether the viewer may leave is the leave rule's answer, asked afresh: not the owner,
    // not through the team that owns the project, and only once the viewer is known. The
    // sheet shows its title and message either way.
    void leavingIsOfferedOnlyWhenTheLeaveRuleAllowsIt_data() {
        QTest::addColumn<bool>("viewerKnown");
        QTest::addColumn<bool>("ownedByTeam");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("a member of a personal project") << true << false << false << true;
        QTest::addRow("a member through the owning team") << true << true << false << false;
        QTest::addRow("a viewer not yet known") << false << false << false << false;
        QTest::addRow("a team's project, viewer not yet known") << false << true << false << false;
        QTest::addRow("the owner") << true << false << true << false;
    }
    void leavingIsOfferedOnlyWhenTheLeaveRuleAllowsIt() {
        QFETCH(bool, viewerKnown);
        QFETCH(bool, ownedByTeam);
        QFETCH(bool, isOwner);
        QFETCH(bool, enabled);
        Harness h;
        if (!viewerKnown) h.viewer.reset();
        auto shared = workspace(1, "Field notes", isOwner ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member);
        if (ownedByTeam) {
            shared.ownerTeam = SharedWorkspaceOwnerTeam{uuid(301), "Design", TeamCreationPolicy::everyone,
                                                        SharedWorkspaceRole::member};
            shared.ownerTeamID = shared.ownerTeam->id;
        }
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({shared});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::leave);
        auto* sheet = h.lifecycle.data();
        QVERIFY(sheet);
        QCOMPARE(sheet->confirmButton()->text(), QString("Leave project"));
        QCOMPARE(sheet->confirmButton()->isEnabled(), enabled);
        QStringList texts;
        for (auto* label : sheet->findChildren<QLabel*>()) texts << label->text();
        // The project's name stands isolated in the sentence, as in every confirmation.
        QVERIFY2(texts.contains(QString::fromUtf8("Leave \u2068Field notes\u2069?")), qPrintable(texts.join("|")));
        if (enabled) {
            h.store->setSharedWorkspaceWorking(true);
            QVERIFY(!sheet->confirmButton()->isEnabled());
        }
    }

    // With no copy of the project here the confirmed step has nothing to run on: the sheet
    // closes, the store is not asked, and the pane says why nothing happened.
    void aConfirmWithoutALocalCopyClosesAndSaysWhy_data() {
        QTest::addColumn<int>("mode");
        QTest::addRow("leave") << int(ProjectActionItem::Kind::leave);
        QTest::addRow("delete") << int(ProjectActionItem::Kind::remove);
        QTest::addRow("transfer and stay") << int(ProjectActionItem::Kind::transfer);
    }
    void aConfirmWithoutALocalCopyClosesAndSaysWhy() {
        QFETCH(int, mode);
        const auto kind = static_cast<ProjectActionItem::Kind>(mode);
        Harness h;
        auto shared = workspace(1, "Alpha", kind == ProjectActionItem::Kind::leave ? SharedWorkspaceRole::member
                                                                                    : SharedWorkspaceRole::owner);
        shared.members.push_back(member(8, SharedWorkspaceRole::member, "bea@example.com"));
        h.store->setSharedWorkspaces({shared});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        pane.requestLifecycle(uuid(1), kind);
        auto* sheet = h.lifecycle.data();
        QVERIFY(sheet);
        if (sheet->nameField()) sheet->nameField()->setText("Alpha");
        if (!sheet->choiceRows().empty()) sheet->choiceRows().front()->click();
        QVERIFY(sheet->confirmButton()->isEnabled());
        sheet->confirmButton()->click();
        h.queue.runUntilIdle();
        QVERIFY(!h.lifecycle || !h.lifecycle->isVisible());
        QVERIFY(!h.store->isSharedWorkspaceWorking());
        QCOMPARE(h.store->lastError(), std::optional<std::string>("This project isn't on this computer yet."));
        auto* error = pane.findChild<QLabel*>("projectsError");
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->text(), QString("This project isn't on this computer yet."));
    }

    // The transfer's two ways go in reading order, staying before leaving; leave and delete
    // put Cancel beside their confirm at the trailing edge.
    void theConfirmButtonsStandInTheirOrder() {
        Harness h;
        auto owned = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        owned.members.push_back(member(8, SharedWorkspaceRole::member, "bea@example.com"));
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({owned, workspace(2, "Beta", SharedWorkspaceRole::member)});
        h.localCopies.insert(uuid(2));
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        const auto cancelOf = [](QWidget* sheet) {
            for (auto* button : sheet->findChildren<QPushButton*>()) {
                if (button->text() == "Cancel") return button;
            }
            return static_cast<QPushButton*>(nullptr);
        };
        pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::transfer);
        auto* sheet = h.lifecycle.data();
        QVERIFY(sheet);
        QCoreApplication::processEvents();
        QCOMPARE(sheet->confirmButton()->text(), QString("Transfer and Stay"));
        QCOMPARE(sheet->secondConfirmButton()->text(), QString("Transfer and Leave"));
        // Each mode's content at its width, inside the sheet's margin.
        QCOMPARE(sheet->width(), 420 + 2 * 20);
        const auto within = [&sheet](QWidget* widget) { return QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size()); };
        QVERIFY(within(cancelOf(sheet)).right() < within(sheet->confirmButton()).left());
        QVERIFY(within(sheet->confirmButton()).right() < within(sheet->secondConfirmButton()).left());

        for (const auto& [id, kind] : {std::pair{uuid(2), ProjectActionItem::Kind::leave},
                                       std::pair{uuid(1), ProjectActionItem::Kind::remove}}) {
            pane.requestLifecycle(id, kind);
            sheet = h.lifecycle.data();
            QVERIFY(sheet);
            QCoreApplication::processEvents();
            QCOMPARE(sheet->width(), 380 + 2 * 20);
            QPushButton* cancel = cancelOf(sheet);
            QVERIFY(cancel);
            const QRect cancelAt = within(cancel);
            const QRect confirmAt = within(sheet->confirmButton());
            QVERIFY(cancelAt.right() < confirmAt.left());
            // Both at the trailing edge: nothing after the confirm but the margin.
            QCOMPARE(sheet->width() - (confirmAt.right() + 1), 20);
            QVERIFY(cancelAt.left() > sheet->width() / 2);
        }
    }

    // A sheet with a text field opens with the caret in it: typing goes there at once.
    void aSheetOpensWithTheCaretInItsField_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("invite") << QString("invite");
        QTest::newRow("delete") << QString("delete");
    }
    void aSheetOpensWithTheCaretInItsField() {
        QFETCH(QString, which);
        Harness h;
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({workspace(1, "Alpha", SharedWorkspaceRole::owner)});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        QWidget* sheet = nullptr;
        QLineEdit* field = nullptr;
        if (which == "invite") {
            auto* detail = qobject_cast<app::ProjectDetailPane*>(pane.detail());
            detail->openInviteSheet();
            sheet = detail->inviteSheet();
            field = detail->inviteSheet()->emailField();
        } else {
            pane.requestLifecycle(uuid(1), ProjectActionItem::Kind::remove);
            sheet = h.lifecycle.data();
            field = h.lifecycle->nameField();
        }
        QVERIFY(sheet && field);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->window()->focusWidget(), field);
        QTest::keyClicks(sheet->window()->focusWidget(), "Al");
        QCOMPARE(field->text(), QString("Al"));
    }

    // Leaving and deleting are not undone: Return from the sheet or its name field neither
    // leaves nor deletes; only the button itself does, clicked or with the ring on it.
    void returnNeitherLeavesNorDeletes_data() {
        QTest::addColumn<int>("mode");
        QTest::addRow("leave") << int(ProjectActionItem::Kind::leave);
        QTest::addRow("delete") << int(ProjectActionItem::Kind::remove);
    }
    void returnNeitherLeavesNorDeletes() {
        QFETCH(int, mode);
        const auto kind = static_cast<ProjectActionItem::Kind>(mode);
        Harness h;
        auto shared = workspace(1, "Alpha", kind == ProjectActionItem::Kind::leave ? SharedWorkspaceRole::member
                                                                                    : SharedWorkspaceRole::owner);
        shared.members.push_back(member(8, SharedWorkspaceRole::member, "bea@example.com"));
        h.localCopies.insert(uuid(1));
        h.store->setSharedWorkspaces({shared});
        app::ProjectsSettingsSection pane(h.stores());
        pane.show();
        pane.requestLifecycle(uuid(1), kind);
        auto* sheet = h.lifecycle.data();
        QVERIFY(sheet);
        if (sheet->nameField()) sheet->nameField()->setText("Alpha");
        QVERIFY(sheet->confirmButton()->isEnabled());
        QList<QWidget*> focuses{sheet};
        if (sheet->nameField()) focuses.append(sheet->nameField());
        for (QWidget* focus : focuses) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
        }
        h.queue.runUntilIdle();
        QVERIFY(h.lifecycle && h.lifecycle->isVisible());
        QVERIFY(!sheet->isGone());
        // Nothing was asked of the store.
        QVERIFY(!h.store->isSharedWorkspaceWorking());
        QVERIFY(!h.store->lastError());
    }

    // The invite sheet follows the working flag by itself, whoever raised it: the detail
    // pane that opened it need not be there to tell it.
    void sendInviteFollowsTheWorkingFlag() {
        Harness h;
        const auto shared = workspace(1, "Alpha", SharedWorkspaceRole::owner);
        h.store->setSharedWorkspaces({shared});
        app::InviteMemberSheet sheet(h.stores(), shared, [](std::string) {});
        sheet.emailField()->setText("bea@example.com");
        QVERIFY(sheet.sendButton()->isEnabled());
        h.store->setSharedWorkspaceWorking(true);
        QVERIFY(!sheet.sendButton()->isEnabled());
        // A send then reaches nothing.
        sheet.send();
        h.queue.runUntilIdle();
        QVERIFY(sheet.errorLine()->isHidden());
        h.store->setSharedWorkspaceWorking(false);
        QVERIFY(sheet.sendButton()->isEnabled());
    }
};

}  // namespace projects_settings_section_tests

using projects_settings_section_tests::ProjectsSettingsSectionTests;

QTEST_MAIN(ProjectsSettingsSectionTests)
#include "ProjectsSettingsSectionTests.moc"
