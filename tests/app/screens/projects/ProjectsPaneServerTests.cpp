#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include "app/kit/sheets/KitAlert.hpp"
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/InvitationsPane.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/projects/RecentlyDeletedPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/projections/selection/DecisionPressPolicy.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "support/DevServerAccounts.hpp"

using namespace dovede;

namespace projects_pane_server_tests {

using Json = nlohmann::json;

// One account of the development server in its own main pane, on the Projects tab of
// Settings: the pane and the sheets it opens as the shell builds them.
struct Account : testing::DevServerAccounts::Account {
    std::unique_ptr<app::MainWorkspaceView> view;

    app::ProjectsSettingsSection* pane() const { return view->findChild<app::ProjectsSettingsSection*>(); }
    template <typename Sheet>
    Sheet* sheet(SheetKind kind) const {
        return qobject_cast<Sheet*>(view->sheet(kind));
    }
    template <typename Detail>
    Detail* detail() const {
        return qobject_cast<Detail*>(pane()->detail());
    }
    // The local project standing for the server workspace, if this computer has it.
    std::optional<ProjectID> localCopy(const UUID& workspaceID) const {
        for (const auto& binding : store->sharedProjectBindings()) {
            if (binding.workspaceID == workspaceID) return binding.localProjectID;
        }
        return std::nullopt;
    }
};

struct Wire : testing::DevServerAccounts {
    // The server tells the time the stores do, so that a deletion's restore window is
    // counted on both sides from the same now.
    Wire() { server.now = static_cast<std::int64_t>(scheduler.now().unixSeconds()); }

    projects_pane_server_tests::Account open(const std::string& email) {
        projects_pane_server_tests::Account made{signUp(email), nullptr};
        made.view = std::make_unique<app::MainWorkspaceView>(*made.store);
        made.view->resize(1280, 900);
        made.view->show();
        made.store->selection().setSelectedNavigation(NavigationSection::settings);
        settle(made);
        auto* settings = made.view->findChild<app::SettingsScreen*>();
        if (settings == nullptr) throw std::runtime_error("Settings is not shown");
        settings->openTab(DovedeSettingsTab::projects);
        settle(made);
        if (made.pane() == nullptr) throw std::runtime_error("the Projects pane is not shown");
        return made;
    }

    // Whatever was started runs to its end, and the widgets catch up.
    void settle(projects_pane_server_tests::Account& account) {
        account.view->refresh();
        for (int round = 0; round < 3; ++round) {
            queue.runUntilIdle();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The shared state read again, as entering Settings reads it.
    void reenter(projects_pane_server_tests::Account& account) {
        refreshShared(account);
        run(account.store->connections().refreshAgentReportingStates(4));
        settle(account);
    }

    void click(projects_pane_server_tests::Account& account, QAbstractButton* button, const char* what) {
        if (button == nullptr) throw std::runtime_error(std::string("no button: ") + what);
        if (!button->isEnabled()) throw std::runtime_error(std::string("button disabled: ") + what);
        button->click();
        settle(account);
    }

    // The lifecycle sheet of the kind for the workspace, as the pane's menu opens it.
    app::ProjectLifecycleSheet* lifecycle(projects_pane_server_tests::Account& account, const UUID& workspaceID, ProjectActionItem::Kind kind) {
        account.pane()->requestLifecycle(workspaceID, kind);
        settle(account);
        auto* sheet = account.sheet<app::ProjectLifecycleSheet>(SheetKind::projectLifecycle);
        if (sheet == nullptr || !sheet->isVisible()) throw std::runtime_error("the lifecycle sheet is not shown");
        return sheet;
    }

    // A task written to the workspace's project straight through the API, as another
    // computer of the account would.
    void addTask(const projects_pane_server_tests::Account& account, const SharedWorkspace& workspace) {
        const auto& project = workspace.projects.front();
        const std::string path = "/api/v1/workspaces/" + workspace.id.lowercaseString() + "/projects/" +
                                 project.id.lowercaseString() + "/events";
        const auto made = server.caller.call(
            "POST", path,
            Json{{"base_sequence", project.latestSequence},
                 {"producer_contract", project.boardMode == ProjectBoardMode::collective ? "dovede.lifecycle.v3"
                                                                                         : "dovede.lifecycle.v2"},
                 {"command",
                  {{"createWorkItem",
                    {{"commandID", "command." + UUID::random().lowercaseString()},
                     {"title", "Plan the launch"},
                     {"summary", ""},
                     {"status", "backlog"},
                     {"suggestedRecovery", ""}}}}}},
            account.accessToken);
        if (made.status != 200) throw std::runtime_error("task refused: " + made.text);
    }

    // A remote attachment uploaded to the workspace's project, straight through the API.
    void upload(const projects_pane_server_tests::Account& account, const SharedWorkspace& workspace) {
        const std::string project = "/api/v1/workspaces/" + workspace.id.lowercaseString() + "/projects/" +
                                    workspace.projects.front().id.lowercaseString();
        const auto started = server.caller.call("POST", project + "/attachments/uploads",
                                                Json{{"work_item_id", "work.1"},
                                                     {"filename", "notes.txt"},
                                                     {"content_type", "text/plain"},
                                                     {"byte_size", 3},
                                                     {"attachment_id", "attachment.1"}},
                                                account.accessToken);
        if (started.status != 200) throw std::runtime_error("upload refused: " + started.text);
        if (server.caller.raw("PUT", started.body["upload_url"], "abc", {{"Content-Type", "text/plain"}}).status != 200) {
            throw std::runtime_error("upload not sent");
        }
        const auto done = server.caller.call(
            "POST", project + "/attachments/uploads/" + started.body["upload_id"].get<std::string>() + "/complete",
            Json::object(), account.accessToken);
        if (done.status != 200) throw std::runtime_error("upload not completed: " + done.text);
    }
};

const SharedWorkspace* listed(const Account& account, const std::string& name) {
    for (const auto& workspace : account.store->sharedWorkspaces()) {
        if (workspace.name == name && !workspace.deletedAt) return &workspace;
    }
    return nullptr;
}

// Creates a shared project through the create sheet, with or without agents.
UUID create(Wire& wire, Account& account, const QString& name, bool withAgents) {
    account.pane()->newProjectButton()->click();
    wire.settle(account);
    auto* sheet = account.sheet<app::CreateProjectSheet>(SheetKind::createProject);
    if (sheet == nullptr) throw std::runtime_error("the create sheet is not shown");
    sheet->nameField()->setText(name);
    QTest::mouseClick(sheet->boardModeCard(ProjectBoardMode::collective), Qt::LeftButton);
    sheet->agentsBox()->setChecked(withAgents);
    sheet->createButton()->click();
    if (withAgents) {
        auto* confirm = sheet->agentsConfirmation();
        if (confirm == nullptr) throw std::runtime_error("no agents confirmation");
        confirm->findChild<QAbstractButton*>("createAndTurnOn")->click();
    }
    wire.settle(account);
    if (account.sheet<app::CreateProjectSheet>(SheetKind::createProject) != nullptr) {
        throw std::runtime_error("the create sheet stayed open: " + sheet->errorLine()->text().toStdString());
    }
    const auto* made = listed(account, name.trimmed().toStdString());
    if (made == nullptr) throw std::runtime_error("the created project is not listed");
    return made->id;
}

class ProjectsPaneServerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The project just created is the one the list marks; an invitation names its project;
    // a project joined from someone else is not filed as the member's own.
    void aCreatedProjectIsSelectedAndAJoinedOneIsListedApart() {
        Wire wire;
        Account ann = wire.open("ann.owner@example.com");
        Account bo = wire.open("bo@example.com");
        const UUID launch = create(wire, ann, "Launch", false);
        QCOMPARE(ann.pane()->shownSelection(), ProjectsPaneSelection::project(launch));
        const UUID retreat = create(wire, ann, "Retreat", false);
        QCOMPARE(ann.store->activeProjectID(), *ann.localCopy(retreat));
        QCOMPARE(ann.pane()->shownSelection(), ProjectsPaneSelection::project(retreat));
        QVERIFY(ann.pane()->row(ProjectsPaneSelection::project(retreat))->subtitleText().startsWith("Open"));

        auto* detail = ann.detail<app::ProjectDetailPane>();
        QVERIFY(detail);
        detail->openInviteSheet();
        detail->inviteSheet()->emailField()->setText("bo@example.com");
        wire.click(ann, detail->inviteSheet()->sendButton(), "Send Invite");

        wire.reenter(bo);
        auto* invitations = bo.detail<app::InvitationsPane>();
        QVERIFY(invitations);
        QCOMPARE(invitations->rowTexts(),
                 QStringList{"\u2068Retreat\u2069|Project|Invited to a shared project. Expires in 14 days.|Accept"});
        wire.click(bo, invitations->acceptButtons().front(), "Accept");
        QCOMPARE(bo.pane()->shownSelection(), ProjectsPaneSelection::project(retreat));
        QStringList headings;
        for (auto* label : bo.pane()->sidebar()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == label->text().toUpper() && !label->text().isEmpty()) {
                headings << label->text();
            }
        }
        QCOMPARE(headings, QStringList{"SHARED WITH YOU"});
    }

    void twoAccountsShareAProjectThroughThePane() {
        Wire wire;
        Account ann = wire.open("ann.owner@example.com");
        Account bo = wire.open("bo@example.com");

        // Ann creates a collective project and invites Bo from its detail.
        const UUID launch = create(wire, ann, "  Launch  ", false);
        QCOMPARE(ann.pane()->shownSelection(), ProjectsPaneSelection::project(launch));
        QCOMPARE(ann.store->activeProjectID(), *ann.localCopy(launch));
        auto* detail = ann.detail<app::ProjectDetailPane>();
        QVERIFY(detail);
        detail->openInviteSheet();
        detail->inviteSheet()->emailField()->setText(" Bo@Example.com ");
        wire.click(ann, detail->inviteSheet()->sendButton(), "Send Invite");
        QVERIFY(detail->inviteSheet() == nullptr || !detail->inviteSheet()->isVisible());
        // The server keeps an invited address as it matches addresses, in lower case.
        QVERIFY(ann.detail<app::ProjectDetailPane>()->memberRowTexts().contains("bo@example.com|Invited|Pending"));
        // A company invitation for Bo too.
        const auto company = wire.server.caller.call(
            "POST", "/test/yondel/companies", Json{{"name", "Acme"}, {"invited_emails", {"bo@example.com"}}}, ann.accessToken);
        QCOMPARE(company.status, 200);

        // Bo's invitations: joining the company only takes its row away; accepting the
        // project lands him in it.
        wire.reenter(bo);
        QCOMPARE(bo.pane()->shownSelection(), ProjectsPaneSelection::invitations());
        auto* invitations = bo.detail<app::InvitationsPane>();
        QVERIFY(invitations);
        QCOMPARE(invitations->acceptButtons().size(), std::size_t{2});
        const auto button = [&](const QString& title) -> QAbstractButton* {
            for (auto* accept : bo.detail<app::InvitationsPane>()->acceptButtons()) {
                if (accept->text() == title) return accept;
            }
            return nullptr;
        };
        const ProjectID before = bo.store->activeProjectID();
        wire.click(bo, button("Join"), "Join");
        QCOMPARE(bo.store->activeProjectID(), before);
        QCOMPARE(bo.detail<app::InvitationsPane>()->acceptButtons().size(), std::size_t{1});
        // Bo reads the row that moved up before pressing it: a press at once would be held.
        wire.scheduler.advance(DecisionPressPolicy::settleSeconds);
        wire.click(bo, button("Accept"), "Accept");
        QVERIFY(bo.localCopy(launch));
        QCOMPARE(bo.store->activeProjectID(), *bo.localCopy(launch));
        QCOMPARE(bo.pane()->shownSelection(), ProjectsPaneSelection::project(launch));
        QVERIFY(!bo.pane()->row(ProjectsPaneSelection::invitations()));

        // Ann sees Bo among the members, named by the part of his address before "@".
        wire.reenter(ann);
        QVERIFY(ann.detail<app::ProjectDetailPane>()->memberRowTexts().contains("bo|bo@example.com|Member"));

        // A member sees the owner-only line about agent reporting.
        wire.reenter(bo);
        auto* reporting = bo.detail<app::ProjectDetailPane>()->agentReporting();
        QVERIFY(reporting);
        QCOMPARE(reporting->detailLine()->text(), QString("Only the project's owner can turn it on."));

        // Ann deletes it by typing its name; Bo sees it under Recently Deleted, which only
        // its owner may restore; Ann restores it.
        auto* sheet = wire.lifecycle(ann, launch, ProjectActionItem::Kind::remove);
        sheet->nameField()->setText("Launc");
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->nameField()->setText(" launch\n");
        wire.click(ann, sheet->confirmButton(), "Delete Project");
        QVERIFY(!ann.store->lastError());
        QCOMPARE(ann.pane()->list().deletedShared.size(), std::size_t{1});
        QVERIFY(ann.localCopy(launch));  // deleting keeps the local copy
        wire.reenter(bo);
        bo.pane()->select(ProjectsPaneSelection::recentlyDeleted());
        auto* deleted = bo.detail<app::RecentlyDeletedPane>();
        QVERIFY(deleted);
        QCOMPARE(deleted->rowTexts().size(), 1);
        QVERIFY(deleted->rowTexts().front().endsWith("|Only its owner can restore it."));
        ann.pane()->select(ProjectsPaneSelection::recentlyDeleted());
        QCOMPARE(ann.detail<app::RecentlyDeletedPane>()->sharedRestoreButtons().size(), std::size_t{1});
        wire.click(ann, ann.detail<app::RecentlyDeletedPane>()->sharedRestoreButtons().front(), "Restore");
        QVERIFY(!ann.store->lastError());
        QVERIFY(listed(ann, "Launch"));

        // Ann hands it to Bo and stays, then leaves after confirming: her copy goes, and
        // Bo's members drop her.
        wire.reenter(ann);
        sheet = wire.lifecycle(ann, launch, ProjectActionItem::Kind::transfer);
        QCOMPARE(sheet->choiceRows().size(), std::size_t{1});
        QCOMPARE(sheet->choiceRows().front()->text(), QString("bo@example.com"));
        sheet->choiceRows().front()->click();
        wire.click(ann, sheet->confirmButton(), "Transfer and Stay");
        QVERIFY(!ann.store->lastError());
        QCOMPARE(listed(ann, "Launch")->role, SharedWorkspaceRole::member);
        QVERIFY(ann.localCopy(launch));
        sheet = wire.lifecycle(ann, launch, ProjectActionItem::Kind::leave);
        wire.click(ann, sheet->confirmButton(), "Leave project");
        QVERIFY(!ann.store->lastError());
        QVERIFY(!listed(ann, "Launch"));
        QVERIFY(!ann.localCopy(launch));
        wire.reenter(bo);
        QCOMPARE(listed(bo, "Launch")->role, SharedWorkspaceRole::owner);
        QCOMPARE(bo.detail<app::ProjectDetailPane>()->memberRowTexts(), QStringList{"bo|bo@example.com|You"});

        // Bo moves it to his team and back; back home its remote attachment goes, once he
        // confirms that.
        QVERIFY(wire.run(bo.store->teams().createTeam("Crew", UUID::random())) == std::nullopt);
        wire.reenter(bo);
        sheet = wire.lifecycle(bo, launch, ProjectActionItem::Kind::move);
        QCOMPARE(sheet->choiceRows().size(), std::size_t{1});
        QCOMPARE(sheet->choiceRows().front()->text(), QString("Crew"));
        sheet->choiceRows().front()->click();
        wire.click(bo, sheet->confirmButton(), "Move project");
        QVERIFY(bo.sheet<app::ProjectLifecycleSheet>(SheetKind::projectLifecycle) == nullptr);
        QCOMPARE(bo.pane()->noticeLine()->text(), QString("Project moved."));
        QVERIFY(listed(bo, "Launch")->ownerTeam.has_value());
        wire.upload(bo, *listed(bo, "Launch"));
        sheet = wire.lifecycle(bo, launch, ProjectActionItem::Kind::move);
        QCOMPARE(sheet->choiceRows().front()->text(), QString("Just me"));
        sheet->choiceRows().front()->click();
        wire.click(bo, sheet->confirmButton(), "Move project");
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->confirmButton()->text(), QString("Move and Delete Files"));
        QVERIFY(sheet->warningBox()->isVisible());
        wire.click(bo, sheet->confirmButton(), "Move and Delete Files");
        QCOMPARE(bo.pane()->noticeLine()->text(), QString("Project moved. 1 remote attachment deleted."));
        QVERIFY(!listed(bo, "Launch")->ownerTeam.has_value());

        // Reporting: a new empty project created for agents reports at once; the project
        // with history says why it cannot.
        wire.reenter(bo);
        wire.addTask(bo, *listed(bo, "Launch"));
        const UUID agents = create(wire, bo, "Agents desk", true);
        wire.reenter(bo);
        bo.pane()->select(ProjectsPaneSelection::project(agents));
        reporting = bo.detail<app::ProjectDetailPane>()->agentReporting();
        QVERIFY(reporting);
        QCOMPARE(reporting->statusWord()->text(), QString("On"));
        QVERIFY(bo.pane()->row(ProjectsPaneSelection::project(agents))->accessibleName().endsWith("agents report here"));
        bo.pane()->select(ProjectsPaneSelection::project(launch));
        reporting = bo.detail<app::ProjectDetailPane>()->agentReporting();
        QCOMPARE(reporting->detailLine()->text(),
                 QString("Only a new, empty project can turn it on, and this one has tasks."));
    }

    // At 1280 by 820, with the page scrolled down to the members' invite line, inviting
    // someone (the sheet opened, the confirmation of the last invitation cleared, the new
    // one sent and its pending row listed) leaves the list's rows and the page where they
    // stood, at every step: the click after it lands on the row under the pointer.
    void anInvitationLeavesTheRowsAndThePageWhereTheyStand() {
        Wire wire;
        Account ann = wire.open("ann.owner@example.com");
        ann.view->resize(1280, 820);
        wire.settle(ann);
        create(wire, ann, "Budget", false);
        create(wire, ann, "Launch", false);
        const UUID retreat = create(wire, ann, "Retreat", false);
        ann.pane()->select(ProjectsPaneSelection::project(retreat));
        wire.settle(ann);
        QScrollArea* page = nullptr;
        for (QWidget* at = ann.pane()->parentWidget(); at && !page; at = at->parentWidget()) {
            page = qobject_cast<QScrollArea*>(at);
        }
        QVERIFY(page);
        QScrollBar* bar = page->verticalScrollBar();
        const auto rowsOnScreen = [&] {
            QList<QRect> rows;
            for (auto* row : ann.pane()->rowsInOrder()) {
                rows << QRect(row->mapTo(ann.view.get(), QPoint(0, 0)), row->size());
            }
            return rows;
        };
        // Each invitation makes the page taller; by the last one it scrolls.
        const QStringList addresses{"cy@example.com", "di@example.com", "ed@example.com", "flo@example.com"};
        for (const QString& address : addresses) {
            bar->setValue(bar->maximum());
            wire.settle(ann);
            const int scrolled = bar->value();
            const QList<QRect> before = rowsOnScreen();
            QCOMPARE(before.size(), 3);
            QList<int> scrolledTo;
            const auto watch = QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) { scrolledTo << value; });
            auto* detail = ann.detail<app::ProjectDetailPane>();
            QVERIFY(detail);
            QTest::mouseClick(detail->inviteButton(), Qt::LeftButton);
            wire.settle(ann);
            QVERIFY(detail->inviteSheet());
            detail->inviteSheet()->emailField()->setText(address);
            wire.click(ann, detail->inviteSheet()->sendButton(), "Send Invite");
            QObject::disconnect(watch);
            QVERIFY(ann.detail<app::ProjectDetailPane>()->memberRowTexts().contains(address + "|Invited|Pending"));
            QStringList moves;
            for (int value : scrolledTo) moves << QString::number(value);
            QVERIFY2(moves.isEmpty(),
                     qPrintable(QString("%1: the page stood at %2 and went to %3").arg(address).arg(scrolled).arg(moves.join(", "))));
            QCOMPARE(bar->value(), scrolled);
            QCOMPARE(rowsOnScreen(), before);
            if (address == addresses.back()) QVERIFY(scrolled > 0);
        }
    }
};

}  // namespace projects_pane_server_tests

using projects_pane_server_tests::ProjectsPaneServerTests;

QTEST_MAIN(ProjectsPaneServerTests)
#include "ProjectsPaneServerTests.moc"
