#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/screens/settings/teams/TeamCard.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/settings/SettingsInvitationProjection.hpp"
#include "core/projections/teams/TeamCardProjection.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "support/DevServerAccounts.hpp"

using namespace dovede;

namespace teams_pane_server_tests {

using Json = nlohmann::json;

// One account of the development server with its Teams pane.
struct Account : testing::DevServerAccounts::Account {
    std::unique_ptr<app::TeamsPane> pane;

    TeamsStore& teams() { return store->teams(); }
    // The card of the account's only team.
    app::TeamCard* card() const {
        if (pane->cardCount() != 1) throw std::runtime_error("expected one team card");
        return pane->findChild<app::TeamCard*>();
    }
};

struct Wire : testing::DevServerAccounts {
    teams_pane_server_tests::Account signedIn(const std::string& email) {
        teams_pane_server_tests::Account made{signUp(email), nullptr};
        made.pane = std::make_unique<app::TeamsPane>(app::ScreenStores::teams(*made.store));
        made.pane->resize(760, 900);
        made.pane->show();
        return made;
    }

    // What entering Settings does for the teams: a reload from the server.
    void enterSettings(teams_pane_server_tests::Account& account) {
        if (!run(account.teams().refreshTeams())) throw std::runtime_error("the teams did not load");
    }

    // A control of a card pressed, and its change run to the end.
    void press(app::TeamCard* card, const QString& control) {
        QPushButton* button = card->button(control);
        if (button == nullptr) throw std::runtime_error("no control " + control.toStdString());
        if (!button->isEnabled()) throw std::runtime_error("control disabled: " + control.toStdString());
        button->click();
        queue.runUntilIdle();
    }
};

QString id(const UUID& value) { return QString::fromStdString(value.uuidString()); }

class TeamsPaneServerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Return in the name field creates the team, as "Create" does; with a blank name it
    // does nothing and the sheet stays; Escape cancels without creating.
    void returnInTheNameFieldCreatesTheTeam() {
        Wire wire;
        Account ann = wire.signedIn("ann.owner@example.com");
        ann.pane->openCreateSheet();
        QLineEdit* field = ann.pane->createNameField();
        // The caret is in the name as the sheet opens.
        QCOMPARE(ann.pane->createSheet()->window()->focusWidget(), field);
        QTest::keyClicks(field, "   ");
        QTest::keyClick(field, Qt::Key_Return);
        wire.queue.runUntilIdle();
        QVERIFY(ann.pane->createSheet()->isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!ann.pane->createSheet()->isVisible());
        wire.enterSettings(ann);
        QCOMPARE(ann.pane->cardCount(), 0);

        ann.pane->openCreateSheet();
        QTest::keyClicks(field, "Design");
        QTest::keyClick(field, Qt::Key_Return);
        wire.queue.runUntilIdle();
        QVERIFY(!ann.pane->createSheet()->isVisible());
        wire.enterSettings(ann);
        QCOMPARE(ann.pane->cardCount(), 1);
        QCOMPARE(ann.card()->team().name, std::string("Design"));
    }

    void twoAccountsShareATeamThroughThePane() {
        Wire wire;
        Account ann = wire.signedIn("ann.owner@example.com");
        Account bea = wire.signedIn("bea@example.com");

        // Ann creates a team through the sheet, then invites Bea from its card.
        ann.pane->openCreateSheet();
        ann.pane->createNameField()->setText("  Design  ");
        ann.pane->createButton()->click();
        wire.queue.runUntilIdle();
        QVERIFY(!ann.pane->createSheet()->isVisible());
        QCOMPARE(ann.pane->cardCount(), 1);
        const UUID teamID = ann.card()->team().id;
        ann.card()->inviteField()->setText(" Bea@Example.com ");
        wire.press(ann.card(), "invite");
        QCOMPARE(ann.card()->cardError(), std::optional<std::string>());
        QCOMPARE(ann.card()->cardNotice(), std::optional<std::string>("Invitation sent."));

        // Bea accepts through the client's team-invite call: no screen accepts them.
        auto client = servicesOf(*bea.store).account.sharedAPIClient();
        const auto invites = wire.run(client->listPendingTeamInvites(bea.accessToken));
        QVERIFY(invites && invites->size() == 1);
        QVERIFY(wire.run(client->acceptTeamInvite(invites->front().id, bea.accessToken)).has_value());
        wire.enterSettings(bea);
        QCOMPARE(bea.pane->cardCount(), 1);
        QVERIFY(bea.teams().teamsAvailableForNewProjects().empty());  // owners only, Bea a member
        QVERIFY(bea.card()->button("invite") == nullptr);

        // "Everyone": after a refresh the team is among Bea's owner options.
        wire.enterSettings(ann);
        wire.press(ann.card(), "policyEveryone");
        wire.enterSettings(bea);
        QCOMPARE(bea.teams().teamsAvailableForNewProjects().size(), std::size_t{1});

        // Bea made owner: after a refresh her card offers her the role buttons.
        wire.press(ann.card(), "makeOwner-" + id(bea.userID));
        QVERIFY(ann.card()->button("makeMember-" + id(bea.userID)) != nullptr);
        wire.enterSettings(bea);
        QVERIFY(bea.card()->button("makeMember-" + id(ann.userID)) != nullptr);
        QVERIFY(bea.card()->inviteField() != nullptr);

        // Linking needs a company Ann manages: the card shows the refusal, then links.
        wire.press(ann.card(), "link");
        QVERIFY(ann.card()->cardError().has_value());
        const auto company = wire.server.caller.call(
            "POST", "/test/yondel/companies", Json{{"name", "Acme"}, {"invited_emails", {"BEA@example.com"}}},
            ann.accessToken);
        QCOMPARE(company.status, 200);
        const UUID companyID = *UUID::parse(company.body["company_id"].get<std::string>());
        wire.press(ann.card(), "link");
        QCOMPARE(ann.card()->cardError(), std::optional<std::string>());
        QVERIFY(ann.card()->button("unlink") != nullptr);

        // Bea's store marks that company's invitation linked; she joins, a repeat is replayed.
        wire.refreshShared(bea);
        QCOMPARE(bea.store->sharing().pendingInvitations().size(), std::size_t{1});
        const auto rows = SettingsInvitationProjection::rows(bea.store->sharing().pendingInvitations(),
                                                             Instant::fromUnixSeconds(wire.server.now.load()),
                                                             bea.teams().linkedCompanyIDs());
        QCOMPARE(rows.size(), std::size_t{1});
        QVERIFY(rows[0].detail.find("One of your teams is linked to this company") != std::string::npos);
        const YondelCompanyInvitation invitation = *rows[0].source.companyInvitation();
        QCOMPARE(wire.run(bea.store->sharing().acceptCompanyInvitation(invitation)),
                 std::optional(InvitationAcceptOutcome::accepted(false)));
        const auto repeat = wire.run(client->acceptCompanyInvitation(companyID, invitation.id, bea.accessToken));
        QVERIFY(repeat && repeat->replayed);

        // Ann's new profile name shows on Bea's card.
        const auto renamed = wire.server.caller.call("PATCH", "/api/v1/account/profile",
                                                     Json{{"display_name", "Ann Owner"}}, ann.accessToken);
        QCOMPARE(renamed.status, 200);
        wire.enterSettings(bea);
        const auto names = bea.card()->findChildren<QLabel*>();
        QVERIFY(std::any_of(names.begin(), names.end(), [](QLabel* label) { return label->text() == "Ann Owner"; }));

        // Bea leaves after confirming; Ann, sole owner again, cannot.
        wire.press(ann.card(), "makeMember-" + id(bea.userID));
        wire.enterSettings(bea);
        bea.card()->button("leave")->click();
        QVERIFY(bea.pane->leaveQuestion() != nullptr);
        bea.pane->leaveQuestion()->findChild<QPushButton*>("confirmLeave")->click();
        wire.queue.runUntilIdle();
        QCOMPARE(bea.pane->cardCount(), 0);
        wire.enterSettings(ann);
        QCOMPARE(ann.card()->team().members.size(), std::size_t{1});
        QVERIFY(!ann.card()->button("leave")->isEnabled());
        QCOMPARE(ann.card()->button("leave")->toolTip(), QString::fromUtf8(TeamCardProjection::lastOwnerLeaveNotice));
        QCOMPARE(teamID, ann.card()->team().id);
    }
};

}  // namespace teams_pane_server_tests

using teams_pane_server_tests::TeamsPaneServerTests;

QTEST_MAIN(TeamsPaneServerTests)
#include "TeamsPaneServerTests.moc"
