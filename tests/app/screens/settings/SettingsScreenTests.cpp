/*
 * Exercises the settings screen's tab strip, its toggle rows and groups, and the Teams pane with
 * its cards and create sheet. The tab test uses a table of pane builders and counts the builds;
 * the Teams tests push load states into a real workspace store and read the pane back. That store
 * has no server client, so an invitation or a new team that passes the form's checks ends in a
 * refusal, which shows how typed text survives failure. After a click that starts such a change,
 * the tests drain the manual queue before reading the answer.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "app/kit/SettingsForm.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/general/GeneralPane.hpp"
#include "app/screens/settings/teams/TeamCard.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;

namespace settings_screen_tests {

// Fixed ids let the tests find a card or a member's button by id. parse gives an optional that is
// dereferenced unchecked, so each literal has to stay a well-formed UUID.
const UUID ownedID = *UUID::parse("00000000-0000-0000-0000-000000000601");
const UUID joinedID = *UUID::parse("00000000-0000-0000-0000-000000000602");
const UUID viewerUser = *UUID::parse("00000000-0000-0000-0000-0000000000a1");
const UUID otherUser = *UUID::parse("00000000-0000-0000-0000-0000000000b2");

// Builds a team of two in which the other member complements the viewer: an owner gets Amy as a
// member, and any other viewer role makes Amy the owner. The team therefore has exactly one owner
// either way.
SharedTeam team(const UUID& id, const char* name, SharedWorkspaceRole viewerRole) {
    SharedTeam made;
    made.id = id;
    made.name = name;
    made.role = viewerRole;
    SharedTeamMember viewer;
    viewer.id = viewerUser;
    viewer.userID = viewerUser;
    viewer.email = "vee@example.com";
    viewer.role = viewerRole;
    SharedTeamMember other;
    other.id = otherUser;
    other.userID = otherUser;
    other.email = "amy@example.com";
    other.displayName = "Amy & <Co>";
    other.role = viewerRole == SharedWorkspaceRole::owner ? SharedWorkspaceRole::member : SharedWorkspaceRole::owner;
    made.members = {viewer, other};
    return made;
}

// A store with no workspace server client: every team change that gets past its own checks
// is refused with the session sentence, which is what these views must show.
struct Store {
    // The runtime handed to the store is made of these three members, so they are declared before
    // it: members are destroyed in reverse order, and the store goes while they still exist.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;

    Store() {
        WorkspaceStore::Configuration configuration;
        // The clock reads the virtual scheduler through this, so it advances only with the
        // scheduler, and the object must not be moved after construction.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    app::TeamsPaneStores stores() {
        return {WorkspaceStoreNotifications(*store), store->teams(), store->sync(), store->access(), store->tasks(),
                [] { return std::string("en_US"); }};
    }
};

class SettingsScreenTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStripOpensTabsAndEachPaneStartsAfresh() {
        int built = 0;
        app::SettingsScreen screen({{DovedeSettingsTab::general,
                                     [&](QWidget* parent) {
                                         ++built;
                                         auto* pane = new QWidget(parent);
                                         new QLineEdit(pane);
                                         return pane;
                                     }}});
        screen.resize(1100, 700);
        screen.show();
        QCOMPARE(screen.selectedTab(), DovedeSettingsTab::profile);
        QVERIFY(screen.pane() == nullptr);  // Profile has no pane in this table

        screen.strip()->tabButton(DovedeSettingsTab::general)->click();
        QCOMPARE(screen.selectedTab(), DovedeSettingsTab::general);
        QVERIFY(screen.strip()->tabButton(DovedeSettingsTab::general)->isChecked());
        // The text left in the field is the marker: leaving for Sync and coming back builds a
        // second pane, so built goes from 1 to 2 and the new field is empty.
        screen.pane()->findChild<QLineEdit*>()->setText("typed, not saved");
        screen.openTab(DovedeSettingsTab::sync);
        screen.openTab(DovedeSettingsTab::general);
        QCOMPARE(built, 2);
        QCOMPARE(screen.pane()->findChild<QLineEdit*>()->text(), QString());

        // Clicking the selected tab builds nothing again.
        screen.strip()->tabButton(DovedeSettingsTab::general)->click();
        QCOMPARE(built, 2);

        // A narrow window drops the symbols, a wide one brings them back.
        QVERIFY(screen.strip()->showsIcons());
        screen.resize(420, 700);
        QVERIFY(!screen.strip()->showsIcons());
        QCOMPARE(screen.strip()->selection(), DovedeSettingsTab::general);
        screen.resize(1100, 700);
        QVERIFY(screen.strip()->showsIcons());
    }

    void toggleRowsAndGroupHairlines() {
        app::SettingsGroup group("Board");
        auto* first = new app::SettingsToggleRow("One", true);
        group.addRow(first);
        // Hairlines are counted between rows, so one row has 0 and three rows have 2.
        QCOMPARE(group.hairlineCount(), 0);
        group.addRow(new app::SettingsRow);
        group.addRow(new app::SettingsRow);
        QCOMPARE(group.hairlineCount(), 2);
        group.show();

        QSignalSpy toggled(first, &app::SettingsToggleRow::toggled);
        // The point lies 4 pixels from the left edge at half height, so this tests a press on the
        // row itself; the toggle is clicked separately below. Each way flips the switch once, on
        // to off to on, which gives two signals.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, first->height() / 2));
        QVERIFY(!first->isOn());
        first->toggle()->click();
        QVERIFY(first->isOn());
        QCOMPARE(toggled.count(), 2);
        first->setEnabled(false);
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(4, first->height() / 2));
        QVERIFY(first->isOn());
        QVERIFY(first->minimumHeight() >= 44);

        app::GeneralPane general(nullptr);
        QVERIFY(general.celebrationRow()->isOn());  // on when never set

        // In the section, at the pane's full width, the wrapped footer leaves the row its height.
        app::SettingsScreen screen(
            {{DovedeSettingsTab::general, [](QWidget* parent) { return new app::GeneralPane(nullptr, parent); }}});
        screen.resize(1000, 600);
        screen.show();
        screen.openTab(DovedeSettingsTab::general);
        // Handles pending events first, so that layout requests posted by opening the tab are
        // carried out before heights are compared.
        QCoreApplication::processEvents();
        auto* shown = screen.pane()->findChild<app::SettingsToggleRow*>();
        QCOMPARE(shown->parentWidget()->height(), shown->height());
        QVERIFY(shown->height() >= 44);
    }

    void theTeamsPaneShowsItsStatesAndKeepsCardsByTeam() {
        Store s;
        app::TeamsPane pane(s.stores());
        pane.show();
        QCOMPARE(pane.cardCount(), 0);
        QVERIFY(pane.stateMessage()->parentWidget()->isHidden());  // unknown: header only
        QVERIFY(pane.newTeamButton()->isEnabled());

        // An empty loaded list and an empty failed load must differ: the first says there are no
        // teams, the second that they could not be loaded.
        s.store->teams().setTeamsState(TeamsLoadState::loaded({}));
        QVERIFY(!pane.stateMessage()->parentWidget()->isHidden());
        QVERIFY(pane.stateMessage()->text().startsWith("No teams yet."));
        s.store->teams().setTeamsState(TeamsLoadState::unavailable({}));
        QVERIFY(pane.stateMessage()->text().startsWith("Teams could not be loaded."));

        // A failed load may still bring teams. With two of them the cards are shown and the
        // message box is hidden again, so the failure sentence does not cover teams that are
        // known.
        s.store->teams().setTeamsState(
            TeamsLoadState::unavailable({team(ownedID, "Design", SharedWorkspaceRole::owner),
                                         team(joinedID, "Ops", SharedWorkspaceRole::member)}));
        QCOMPARE(pane.cardCount(), 2);
        QVERIFY(pane.stateMessage()->parentWidget()->isHidden());
        app::TeamCard* owned = pane.card(ownedID);
        app::TeamCard* joined = pane.card(joinedID);
        // A null result means the card did not make that control, which is different from a
        // disabled one: the owner's card has the invite field and a role button for Amy, while the
        // member's card has no invite button at all.
        QVERIFY(owned->inviteField() != nullptr);
        QVERIFY(owned->button("makeOwner-" + QString::fromStdString(otherUser.uuidString())) != nullptr);
        QVERIFY(joined->button("invite") == nullptr);
        QVERIFY(joined->button("makeMember-" + QString::fromStdString(viewerUser.uuidString())) == nullptr);
        // Without a signed-in user no one may leave.
        QVERIFY(!owned->button("leave")->isEnabled());
        QVERIFY(!joined->button("leave")->isEnabled());

        // A refused invitation keeps the address and shows the sentence on the card.
        owned->inviteField()->setText(" bea@example.com");
        QVERIFY(owned->button("invite")->isEnabled());
        owned->button("invite")->click();
        s.queue.runUntilIdle();
        QCOMPARE(owned->cardError(), std::optional<std::string>("Teams require a signed-in online session."));
        QCOMPARE(owned->inviteField()->text(), QString(" bea@example.com"));

        // A reload keeps the card (and what it holds) by team id.
        auto renamed = team(ownedID, "Design 2", SharedWorkspaceRole::owner);
        // Ops is missing from the new list, so the count drops from 2 to 1, while Design under its
        // new name keeps the same card object and the half-typed address in it.
        s.store->teams().setTeamsState(TeamsLoadState::loaded({renamed}));
        QCOMPARE(pane.cardCount(), 1);
        QCOMPARE(pane.card(ownedID), owned);
        QCOMPARE(owned->inviteField()->text(), QString(" bea@example.com"));

        // While the store works, every control that starts a change is disabled.
        s.store->setSharedWorkspaceWorking(true);
        QVERIFY(!pane.newTeamButton()->isEnabled());
        QVERIFY(!owned->button("invite")->isEnabled());
        QVERIFY(!owned->button("policyEveryone")->isEnabled());
        s.store->setSharedWorkspaceWorking(false);
        QVERIFY(owned->button("policyEveryone")->isEnabled());
    }

    void theCreateSheetChecksTheNameAndKeepsItsKeyAndSentence() {
        Store s;
        app::TeamsPane pane(s.stores());
        pane.show();
        pane.openCreateSheet();
        // The key must survive a refused attempt, so that a second try carries the same one, and
        // must change once the sheet is cancelled and reopened.
        const UUID firstKey = pane.createKey();
        QVERIFY(!pane.createButton()->isEnabled());
        pane.createNameField()->setText(" \t ");
        QVERIFY(!pane.createButton()->isEnabled());
        pane.createNameField()->setText("Acme");
        QVERIFY(pane.createButton()->isEnabled());
        pane.createButton()->click();
        s.queue.runUntilIdle();
        QCOMPARE(pane.createError()->text(), QString("Teams require a signed-in online session."));
        QVERIFY(pane.createSheet()->isVisible());
        QCOMPARE(pane.createKey(), firstKey);
        // Reopening after a cancel clears the name and the sentence as well, so nothing of the
        // refused attempt carries over into the next team.
        pane.createSheet()->reject();
        pane.openCreateSheet();
        QCOMPARE(pane.createNameField()->text(), QString());
        QVERIFY(pane.createError()->text().isEmpty());
        QVERIFY(pane.createKey() != firstKey);
    }
};

}  // namespace settings_screen_tests

using settings_screen_tests::SettingsScreenTests;

QTEST_MAIN(SettingsScreenTests)
#include "SettingsScreenTests.moc"
