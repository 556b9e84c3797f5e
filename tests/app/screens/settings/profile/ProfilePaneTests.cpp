/*
 * Tests the Profile pane against a fake account server and a real workspace store. A save goes to
 * the account first; only after the server has taken the name is it written to the signed-in
 * person in the open project. The tests follow that path to success, through a refusal, through a
 * project switch in mid-answer, when signed out, and when the account's name changes by another
 * route. The result of a save is read once the queue has been run.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/settings/profile/ProfilePane.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AuthStoresHarness.hpp"
#include "support/TaskRunning.hpp"

using namespace dovede;

namespace profile_pane_tests {

// Shown when the account took the name but no person in a project was given it.
constexpr const char* willSync = "Profile saved. Workspace name will sync when project access is available.";

// A signed-in account (no server profile name) whose local project holds its own person,
// found by its e-mail address; the account server answers a profile save with the name.
struct Harness : testing::AuthStoresHarness {
    // The login handler is set before login runs and returns Ann's session whatever address it is
    // given; the project is loaded last, once the account is signed in.
    Harness() {
        makeStores();
        server->onLogin = [](const std::string&) {
            AuthSession session = testing::annSession();
            session.tokens.accessToken = testing::accessTokenExpiringAt(4'000'000'000.0);
            return session;
        };
        server->onUpdateProfile = [this](const std::string& name) -> std::expected<AuthUser, AuthError> {
            // The hook is read at each call, so a test can set it after construction. The check is
            // needed because calling an empty std::function throws.
            if (whileAnswering) whileAnswering();
            AuthUser user = testing::annSession().user;
            user.profileDisplayName = name;
            return user;
        };
        testing::runToEnd(authStore->login("ann@example.com", "pw"), queue);
        load(*store, "ann@example.com");
    }

    app::ProfilePaneStores stores() { return app::ScreenStores::profile(*store, *authStore); }

    std::optional<Person> viewerPerson() const {
        const auto viewer = store->access().accountGroundedViewer();
        return viewer ? viewer->person : std::nullopt;
    }

    // Runs as the server takes the name, before its answer comes back.
    std::function<void()> whileAnswering;
};

class ProfilePaneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFieldSavesToTheAccountThenToTheViewersPerson() {
        Harness h;
        const auto person = h.viewerPerson();
        QVERIFY(person.has_value());
        app::ProfilePane pane(h.stores());
        pane.show();
        QCOMPARE(pane.emailLabel()->text(), QString("ann@example.com"));
        QCOMPARE(pane.nameField()->text(), QString::fromStdString(person->name));

        // Unchanged, or changed only by surrounding spaces: nothing to save, Return does nothing.
        QVERIFY(!pane.saveButton()->isEnabled());
        pane.nameField()->setText("  " + pane.nameField()->text() + " ");
        QVERIFY(!pane.canSave());
        QTest::keyClick(pane.nameField(), Qt::Key_Return);
        QCOMPARE(h.server->count("updateProfile"), 0u);

        pane.nameField()->setText("  Ann Rivera \n");
        QVERIFY(pane.saveButton()->isEnabled());
        QTest::keyClick(pane.nameField(), Qt::Key_Return);
        // The queue has not been run yet, so the state between Return and the answer can be seen:
        // the button reads Saving and is disabled against a second save.
        QVERIFY(pane.isSaving());
        QCOMPARE(pane.saveButton()->text(), QString("Saving"));
        QVERIFY(!pane.saveButton()->isEnabled());
        h.queue.runUntilIdle();

        // The name reaches the server trimmed, "  Ann Rivera \n" becoming "Ann Rivera". The field
        // then takes that form too, and with nothing left to save the button is disabled again.
        QCOMPARE(h.server->count("updateProfile:Ann Rivera:"), 1u);
        QVERIFY(!pane.isSaving());
        QCOMPARE(pane.statusLabel()->text(), QString("Profile saved."));
        QCOMPARE(pane.nameField()->text(), QString("Ann Rivera"));
        QVERIFY(!pane.saveButton()->isEnabled());
        QCOMPARE(h.store->snapshot().people.at(person->id).name, std::string("Ann Rivera"));
    }

    void aRefusedSaveKeepsTheTypedNameAndTouchesNoPerson() {
        Harness h;
        // Takes the place of the accepting handler from the harness, and must do so before the
        // pane starts its save.
        h.server->onUpdateProfile = [](const std::string&) -> std::expected<AuthUser, AuthError> {
            return std::unexpected(AuthError::transport("offline"));
        };
        const auto before = h.viewerPerson();
        app::ProfilePane pane(h.stores());
        pane.nameField()->setText("Ann Rivera");
        pane.saveButton()->click();
        h.queue.runUntilIdle();
        QVERIFY(h.authStore->lastError().has_value());
        QCOMPARE(pane.statusLabel()->text(), QString::fromStdString(*h.authStore->lastError()));
        QCOMPARE(pane.nameField()->text(), QString("Ann Rivera"));
        QVERIFY(pane.saveButton()->isEnabled());  // the user can try again
        QCOMPARE(h.viewerPerson(), before);
    }

    void aSaveAnsweredAfterAProjectSwitchWritesNoPerson() {
        Harness h;
        const ProjectID first = h.store->activeProjectID();
        // This is a copy, not a reference, so later changes in the store cannot alter what is
        // compared at the end.
        const auto firstPeople = h.store->snapshot().people;
        app::ProfilePane pane(h.stores());
        pane.nameField()->setText("Ann Rivera");
        // The user opens another project while the account server is answering.
        std::optional<WorkspaceSnapshot> secondBefore;
        h.whileAnswering = [&] {
            // QVERIFY inside a lambda leaves only the lambda. If the project were not created,
            // secondBefore would stay empty and the has_value check after the save would stop the
            // test.
            QVERIFY(h.store->projects().createProject("Elsewhere", false).has_value());
            secondBefore = h.store->snapshot();
        };
        pane.saveButton()->click();
        h.queue.runUntilIdle();
        QVERIFY(h.store->activeProjectID() != first);
        QCOMPARE(pane.statusLabel()->text(), QString(willSync));
        QCOMPARE(pane.nameField()->text(), QString("Ann Rivera"));  // the server took it
        QVERIFY(secondBefore.has_value());
        QCOMPARE(h.store->snapshot().people, secondBefore->people);
        h.store->projects().switchProject(first);
        h.queue.runUntilIdle();
        QCOMPARE(h.store->snapshot().people, firstPeople);
    }

    void signedOutTheEmailSaysSoAndTheNameIsEmpty() {
        // The plain harness is used here because Harness signs Ann in while it is being built.
        testing::AuthStoresHarness h;
        h.makeStores();
        app::ProfilePane pane(app::ScreenStores::profile(*h.store, *h.authStore));
        QCOMPARE(pane.emailLabel()->text(), QString("Not signed in"));
        QCOMPARE(pane.nameField()->text(), QString());
        QVERIFY(!pane.saveButton()->isEnabled());
    }

    void theFieldIsRefilledWhenTheServerNameChangesUnlessSaving() {
        Harness h;
        app::ProfilePane pane(h.stores());
        pane.nameField()->setText("typed, not saved");
        QVERIFY(pane.canSave());
        // Another save of the same account (another window) changes the server's name.
        QCOMPARE(testing::runToEnd(h.authStore->updateProfileName("Ann From Elsewhere"), h.queue), std::optional<bool>(true));
        QCOMPARE(pane.nameField()->text(), QString("Ann From Elsewhere"));
        QVERIFY(pane.statusLabel()->isHidden());
        QVERIFY(!pane.canSave());
    }
};

}  // namespace profile_pane_tests

using profile_pane_tests::ProfilePaneTests;

QTEST_MAIN(ProfilePaneTests)
#include "ProfilePaneTests.moc"
