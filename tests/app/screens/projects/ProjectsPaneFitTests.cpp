// The Projects pane's detail and its create sheet in the window at its real sizes: nothing
// in them is cut, and the detail's parts stand where they belong.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>

#include "app/kit/SettingsForm.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectsListRow.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/support/LayoutFit.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

using namespace dovede;

namespace projects_pane_fit_tests {

UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

// An owned project with one server project and two members.
SharedWorkspace ownedProject() {
    SharedWorkspace made;
    made.id = uuid(1);
    made.name = "Roadmap";
    made.role = SharedWorkspaceRole::owner;
    for (int n : {1, 2}) {
        SharedWorkspaceMember member;
        member.id = uuid(500 + n);
        member.userID = uuid(n);
        member.role = n == 1 ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member;
        member.email = n == 1 ? "ann@example.com" : "bo@example.com";
        made.members.push_back(member);
    }
    SharedWorkspaceProject project;
    project.id = uuid(101);
    project.workspaceID = made.id;
    made.projects = {project};
    return made;
}

// The window on Settings > Projects, at a size.
struct Window {
    app_test_support::SampleMainWindow sample;
    app::ProjectsSettingsSection* pane = nullptr;

    bool open(QSize size) {
        sample.open(size);
        sample.store->selection().setSelectedNavigation(NavigationSection::settings);
        sample.settle();
        auto* settings = sample.window->findChild<app::SettingsScreen*>();
        if (!settings) return false;
        settings->openTab(DovedeSettingsTab::projects);
        settle();
        pane = sample.window->findChild<app::ProjectsSettingsSection*>();
        return pane != nullptr;
    }
    void settle() {
        sample.settle();
        app_test_support::settleLayouts();
        sample.settle();
    }
    QWidget* sheet(SheetKind kind) const {
        auto* main = sample.window->findChild<app::MainWorkspaceView*>();
        return main ? main->sheet(kind) : nullptr;
    }
};

app::SettingsGroup* groupHolding(QWidget* widget) {
    for (QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* group = qobject_cast<app::SettingsGroup*>(at)) return group;
    }
    return nullptr;
}

QRect within(QWidget* widget, QWidget* ancestor) { return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size()); }

class ProjectsPaneFitTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As the application does at its start: the symbols come from the shipped theme.
    void initTestCase() { app::Symbols::installTheme(); }

    // The footer's action and its reason start at the leading edge: the button as wide as
    // its title, the reason right after it, wrapped to its full height.
    void theDetailStandsInOrderAndItsFooterAtTheLeadingEdge_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("hasLocalCopy");
        for (const auto& [size, name] : app_test_support::windowSizes()) {
            QTest::addRow("%s, here", name.constData()) << size << true;
            QTest::addRow("%s, not here, with its reason", name.constData()) << size << false;
        }
    }
    void theDetailStandsInOrderAndItsFooterAtTheLeadingEdge() {
        QFETCH(QSize, window);
        QFETCH(bool, hasLocalCopy);
        Window w;
        QVERIFY(w.open(window));
        const SharedWorkspace project = ownedProject();
        if (hasLocalCopy) {
            w.sample.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
                ProjectID("shared.roadmap"), project.id, project.projects[0].id, project.name, project.name,
                project.role, 0, project.projects[0].boardMode)});
        }
        w.sample.store->setSharedWorkspaces({project});
        w.settle();
        auto* detail = qobject_cast<app::ProjectDetailPane*>(w.pane->detail());
        QVERIFY(detail);

        // Project, then agent reporting, then members.
        QLabel* role = nullptr;
        for (auto* label : detail->findChildren<QLabel*>()) {
            if (label->text() == "Your role" && label->isVisible()) role = label;
        }
        QVERIFY(role);
        auto* projectGroup = groupHolding(role);
        auto* membersGroup = groupHolding(detail->inviteButton());
        QVERIFY(projectGroup && membersGroup && projectGroup != membersGroup);
        QVERIFY(detail->agentReporting() && detail->agentReporting()->isVisible());
        const QRect reporting = within(detail->agentReporting(), detail);
        QVERIFY(within(projectGroup, detail).bottom() < reporting.top());
        QVERIFY(reporting.bottom() < within(membersGroup, detail).top());

        QPushButton* action = detail->primaryButton();
        QCOMPARE(action->isEnabled(), hasLocalCopy);
        const QRect button = within(action, detail);
        QCOMPARE(button.left(), 28);
        QCOMPARE(button.width(), action->sizeHint().width());
        QLabel* reason = detail->primaryReason();
        QCOMPARE(reason->isVisible(), !hasLocalCopy);
        if (!hasLocalCopy) {
            QCOMPARE(reason->text(), QString("This project isn't on this computer yet."));
            QCOMPARE(within(reason, detail).left(), button.right() + 1 + 12);
        }
        const QStringList squeezed = app_test_support::squeezedWidgets(detail);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join("; ")));
    }

    // Every text of the create sheet is whole, the owner rows and the demo caption too, and
    // the sheet is as tall as its content.
    void theCreateSheetHoldsItsContent_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("withTeam");
        for (const auto& [size, name] : app_test_support::windowSizes()) {
            QTest::addRow("%s, with a team", name.constData()) << size << true;
            QTest::addRow("%s, alone", name.constData()) << size << false;
        }
    }
    void theCreateSheetHoldsItsContent() {
        QFETCH(QSize, window);
        QFETCH(bool, withTeam);
        Window w;
        QVERIFY(w.open(window));
        if (withTeam) {
            SharedTeam crew;
            crew.id = uuid(302);
            crew.name = "Crew";
            crew.role = SharedWorkspaceRole::owner;
            w.sample.store->teams().setTeamsState(TeamsLoadState::loaded({crew}));
        }
        w.settle();
        w.pane->showCreateProject();
        w.settle();
        auto* sheet = qobject_cast<app::CreateProjectSheet*>(w.sheet(SheetKind::createProject));
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->ownerRows().size(), withTeam ? std::size_t{2} : std::size_t{0});
        if (withTeam) {
            sheet->ownerRows()[1]->click();
            w.settle();
        }
        QCOMPARE(sheet->width(), 520);
        // The task-setup help shows its symbol.
        QVERIFY(!sheet->helpButton()->icon().isNull());
        const QStringList squeezed = app_test_support::squeezedWidgets(sheet);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join("; ")));
        // No taller than its content either: the height follows it, and nothing is left to
        // scroll to.
        QWidget* body = sheet->body();
        QCOMPARE(body->height(), body->layout()->totalHeightForWidth(body->width()));
        QVERIFY(body->parentWidget()->height() >= body->height());
        // The task-setup help: every text whole, hanging inside the sheet's width.
        sheet->helpButton()->click();
        w.settle();
        QWidget* help = sheet->helpPopup();
        QVERIFY(help && help->isVisible());
        const QStringList helpSqueezed = app_test_support::squeezedWidgets(help);
        QVERIFY2(helpSqueezed.isEmpty(), qPrintable(helpSqueezed.join("; ")));
        QVERIFY(help->mapToGlobal(QPoint(0, 0)).x() >= sheet->mapToGlobal(QPoint(0, 0)).x());
        help->hide();
        sheet->reject();
        w.settle();
    }

    // In a window of 1280 by 800 with a project whose detail runs below the fold, the
    // list's "plus" is in sight as the tab opens, the tabs still at the top; it never
    // stands over the list's rows, and it comes back to the column's foot down there.
    void thePlusIsInSightAt1280By800() {
        Window w;
        QVERIFY(w.open(QSize(1280, 800)));
        SharedWorkspace project = ownedProject();
        for (int n = 3; n < 12; ++n) {
            SharedWorkspaceMember member;
            member.id = uuid(500 + n);
            member.userID = uuid(n);
            member.role = SharedWorkspaceRole::member;
            member.email = QString("member%1@example.com").arg(n).toStdString();
            project.members.push_back(member);
        }
        w.sample.store->setSharedWorkspaces({project});
        w.settle();
        QScrollArea* page = nullptr;
        for (QWidget* at = w.pane->parentWidget(); at && !page; at = at->parentWidget()) {
            page = qobject_cast<QScrollArea*>(at);
        }
        QVERIFY(page);
        QWidget* viewport = page->viewport();
        QCOMPARE(page->verticalScrollBar()->value(), 0);
        // The case in question: the box runs below what the page shows.
        QVERIFY(within(w.pane, viewport).bottom() > viewport->height());
        QToolButton* plus = w.pane->newProjectButton();
        QVERIFY(plus->isVisible());
        const QRect plusArea = within(plus, viewport);
        QVERIFY2(viewport->rect().contains(plusArea),
                 qPrintable(QString("plus at %1, page shows %2").arg(plusArea.y()).arg(viewport->height())));
        for (auto* row : w.pane->rowsInOrder()) QVERIFY(within(row, viewport).bottom() < plusArea.top());
        QVERIFY(plus->isEnabled());

        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        w.settle();
        const QRect foot = within(w.pane->sidebar()->parentWidget(), viewport);
        QVERIFY(std::abs(within(plus, viewport).bottom() - foot.bottom()) <= 8);
    }

};

}  // namespace projects_pane_fit_tests

using projects_pane_fit_tests::ProjectsPaneFitTests;

QTEST_MAIN(ProjectsPaneFitTests)
#include "ProjectsPaneFitTests.moc"
