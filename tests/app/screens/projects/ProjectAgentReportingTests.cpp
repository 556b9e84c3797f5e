/*
 * Drives the agent-reporting group of a project through a fake source and checks what its controls
 * say and do. World holds plain values that the group reads through callbacks, and it records the
 * requests the group sends back. A test fills World, builds the group on it, shows it, then clicks
 * or changes a value and calls refresh(). A turn-on request stays pending until the test calls the
 * stored answer, so the waiting state can be checked without a timer or a server.
 */
#include <QLabel>
#include "app/kit/sheets/KitAlert.hpp"
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>


#include "app/screens/projects/ProjectAgentReporting.hpp"

using namespace dovede;

namespace project_agent_reporting_tests {

// Builds a fixed id from a number: uuid(9) ends in 000000000009. The text is 36 characters plus
// the terminating null, which fills the buffer. Keep n non-negative, since a minus sign would take
// one of the twelve digit places and the parse result is dereferenced unchecked.
UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

const AgentProjectRef project{uuid(1), uuid(2)};

// What the group reads, written by the test; turn-on requests wait until the test answers.
struct World {
    // Empty means the state has not been read yet, which the group shows as "Checking…"; that
    // differs from unknown(), which shows Retry.
    std::optional<AgentReportingState> state;
    std::vector<AgentConnection> connections;
    std::optional<UUID> openProject;
    bool signedIn = true;
    std::vector<AgentProjectRef> enabled;
    // The completion callback of the latest turn-on request. It may be called only after a request
    // has filled it, and a text passed to it is a refusal to show.
    std::function<void(std::optional<std::string>)> answer;
    int rereads = 0;
    std::vector<UUID> managed;

    // The callbacks capture this World by address, so it must stay in place and outlive the group.
    // The tests declare World before the group, which makes the group go first at the end of the
    // scope.
    app::ProjectAgentReporting::Source source() {
        // An id other than this project's reads as not yet known, so a group asking for the wrong
        // id would stay on "Checking…" and fail the tests.
        return {[this](const UUID& id) { return id == project.projectID ? state : std::nullopt; },
                [this] { return connections; },
                [this] { return openProject; },
                [this] { return signedIn; },
                [this](AgentProjectRef ref, std::function<void(std::optional<std::string>)> done) {
                    enabled.push_back(ref);
                    answer = std::move(done);
                },
                [this] { ++rereads; },
                [this](const UUID& id) { managed.push_back(id); }};
    }
};

}  // namespace project_agent_reporting_tests

using namespace project_agent_reporting_tests;

// Each slot builds a fresh World and group, so no counter or pending answer carries over from one
// test to the next.
class ProjectAgentReportingTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachStateShowsItsControlAndLines() {
        const struct {
            const char* name;
            std::optional<AgentReportingState> state;
            const char* control;  // "checking", a status word, or a button's title
            QString detail;
            bool footnote;
        } cases[] = {
            {"unread", std::nullopt, "checking", "Checking…", false},
            {"on", AgentReportingState::on(), "On", "No app connected yet.", true},
            {"can turn on", AgentReportingState::off(AgentReportingOff::canTurnOn), "Turn On…",
             "This project is empty, so you can still turn it on.", false},
            {"not owner", AgentReportingState::off(AgentReportingOff::notOwner), "Off",
             "Only the project's owner can turn it on.", false},
            {"has tasks", AgentReportingState::off(AgentReportingOff::hasHistory), "Off",
             "Only a new, empty project can turn it on, and this one has tasks.", false},
            {"unreadable", AgentReportingState::unknown(), "Retry", "Couldn't check.", false},
        };
        // A failed check returns from the whole slot, so rows after the failing one do not run.
        for (const auto& test : cases) {
            World world;
            world.state = test.state;
            app::ProjectAgentReporting group(world.source(), project, "Launch & Co");
            // isVisible() is false for children of a widget that was never shown, so the checks
            // below need this call.
            group.show();
            const QString control = QString::fromUtf8(test.control);
            if (control == "checking") {
                QVERIFY2(group.checkingIndicator()->isVisible(), test.name);
                QCOMPARE(group.checkingIndicator()->accessibleName(), QString("Checking agent reporting"));
                QVERIFY(!group.controlButton()->isVisible() && !group.statusWord()->isVisible());
            } else if (control == "On" || control == "Off") {
                QVERIFY2(group.statusWord()->isVisible(), test.name);
                QCOMPARE(group.statusWord()->text(), control);
                QVERIFY(!group.controlButton()->isVisible() && !group.checkingIndicator()->isVisible());
            } else {
                // What is left are button titles: "Turn On…" and "Retry" share the same control
                // button.
                QVERIFY2(group.controlButton()->isVisible(), test.name);
                QCOMPARE(group.controlButton()->text(), control);
                QVERIFY(!group.statusWord()->isVisible());
            }
            QCOMPARE(group.detailLine()->text(), QString::fromUtf8(test.detail.toUtf8()));
            QCOMPARE(group.footnoteLine()->isVisible(), test.footnote);
            QVERIFY(!group.errorLine()->isVisible());
            QCOMPARE(group.statusRow()->accessibleName(), QString("Agent reporting for Launch & Co"));
        }
    }

    void turningOnConfirmsThenWaitsAndShowsARefusal() {
        World world;
        world.state = AgentReportingState::off(AgentReportingOff::canTurnOn);
        app::ProjectAgentReporting group(world.source(), project, "Launch");
        group.show();
        QCOMPARE(group.controlButton()->accessibleName(), QString("Turn on agent reporting for Launch"));
        group.controlButton()->click();
        app::KitAlert* confirmation = group.confirmation();
        QVERIFY(confirmation);
        // The name sits between Unicode isolate marks (U+2068 and U+2069), which keep a
        // right-to-left name from reordering the text around it.
        QCOMPARE(confirmation->text(), QString::fromUtf8("Turn on agent reporting for \u201C\u2068Launch\u2069\u201D?"));
        // It cannot be turned off later: Turn On is not the default, so a stray Return turns
        // nothing on; only Return on Turn On itself, with the keys on it, does.
        auto* turnOn = confirmation->findChild<QPushButton*>("turnOn");
        QVERIFY(turnOn);
        QVERIFY(!turnOn->hasFocus());
        QVERIFY(confirmation->defaultButton() != turnOn);
        confirmation->setFocus();
        QTest::keyClick(confirmation, Qt::Key_Return);
        QVERIFY(world.enabled.empty());
        QVERIFY(confirmation->isVisible());
        // Cancelling sends nothing.
        confirmation->cancelButton()->click();
        // Waits with the event loop running until the group lets go of the alert. The earlier
        // confirmation pointer must not be used after this, so the next round asks the group
        // again.
        QTRY_VERIFY(!group.confirmation());
        QVERIFY(world.enabled.empty());

        group.controlButton()->click();
        group.confirmation()->findChild<QAbstractButton*>("turnOn")->click();
        QCOMPARE(world.enabled.size(), std::size_t(1));
        QCOMPARE(world.enabled.front(), project);
        QCOMPARE(group.controlButton()->text(), QString::fromUtf8("Turning On…"));
        QVERIFY(!group.controlButton()->isEnabled());

        // The state in World is still canTurnOn, so the refusal brings the button back and leaves
        // the detail line as it was, with the reason on its own line.
        world.answer("Agent reporting isn't available on this server yet.");
        QCOMPARE(group.controlButton()->text(), QString::fromUtf8("Turn On…"));
        QVERIFY(group.controlButton()->isEnabled());
        QVERIFY(group.errorLine()->isVisible());
        QCOMPARE(group.errorLine()->text(), QString("Agent reporting isn't available on this server yet."));
        QCOMPARE(group.detailLine()->text(), QString("This project is empty, so you can still turn it on."));

        // Once the state reads on, the kept refusal is hidden.
        world.state = AgentReportingState::on();
        // Changing World notifies nobody; the group sees the new state when it is told to refresh.
        group.refresh();
        QVERIFY(!group.errorLine()->isVisible());
        QCOMPARE(group.statusWord()->text(), QString("On"));
    }

    // Only the open project that reports offers its connections, and the link names the
    // project's own id.
    void manageInConnectionsOnlyForTheOpenProjectThatReports() {
        // One row offers the link: the state must be on and the open id must match. uuid(9)
        // matches neither id in the project reference.
        const struct {
            const char* name;
            AgentReportingState state;
            std::optional<UUID> open;
            bool offered;
        } cases[] = {
            {"on, open", AgentReportingState::on(), project.projectID, true},
            {"on, another open", AgentReportingState::on(), uuid(9), false},
            {"on, none open", AgentReportingState::on(), std::nullopt, false},
            {"off, open", AgentReportingState::off(AgentReportingOff::canTurnOn), project.projectID, false},
            {"unknown, open", AgentReportingState::unknown(), project.projectID, false},
        };
        for (const auto& test : cases) {
            World world;
            world.state = test.state;
            world.openProject = test.open;
            app::ProjectAgentReporting group(world.source(), project, "Launch & Co");
            group.show();
            QCOMPARE(group.manageButton()->isVisible(), test.offered);
            if (!test.offered) continue;
            QCOMPARE(group.manageButton()->text(), QString("Manage in Connections"));
            QCOMPARE(group.manageButton()->accessibleName(), QString("Manage Launch & Co's connections"));
            group.manageButton()->click();
            QCOMPARE(world.managed, std::vector<UUID>{project.projectID});
            // The footnote still follows the link's line.
            QVERIFY(group.footnoteLine()->isVisible());
        }
    }

    void signedOutTheTurnOnIsDisabledAndRetryRereads() {
        World world;
        world.state = AgentReportingState::off(AgentReportingOff::canTurnOn);
        world.signedIn = false;
        app::ProjectAgentReporting group(world.source(), project, "Launch");
        group.show();
        QVERIFY(!group.controlButton()->isEnabled());

        world.state = AgentReportingState::unknown();
        group.refresh();
        QCOMPARE(group.controlButton()->accessibleName(), QString("Check agent reporting for Launch again"));
        // A disabled button ignores click(), so two rereads also show that Retry works while
        // signed out. The reread leaves the state unknown, which keeps Retry there for the second
        // click.
        group.controlButton()->click();
        group.controlButton()->click();
        QCOMPARE(world.rereads, 2);
        QVERIFY(!group.confirmation());
    }
};

// Creates the application object that widgets need before running the slots. The moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ProjectAgentReportingTests)
#include "ProjectAgentReportingTests.moc"
