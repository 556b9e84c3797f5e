/*
 * Drives the connect sheet through its phases against a scripted client, a hand-run task queue and
 * a hand-moved clock, so nothing waits on a network or real time. A test builds a SheetHarness,
 * scripts the fake's answers, opens a sheet through the harness, then runs the queue or advances
 * the clock and checks both the widgets, found by object name, and the state in flow(). Answers
 * have to be scripted before the sheet is opened, because opening runs the queue until idle by
 * default. The harness is declared before its sheet so that it outlives it: the sheet holds
 * callbacks that point back into the harness and its store.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include "app/kit/sheets/KitAlert.hpp"
#include "app/platform/AnsweringOpener.hpp"
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "app/kit/Theme.hpp"
#include "app/kit/text/SelectableAddressText.hpp"
#include "app/screens/connections/AgentConnectSheet.hpp"
#include "app/screens/connections/GuideText.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/board/SignalTone.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/FakeAgentConnectionsClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace agent_connect_sheet_tests {

using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;
using Listing = std::expected<std::vector<AgentConnection>, SharedWorkspaceAPIError>;
using Error = SharedWorkspaceAPIError;
using Sheet = app::AgentConnectSheet;

// The harness binds the open project to this pair. A sheet opened on another id, such as
// numberedUUID(99) below, finds no binding and ends in the shared-project sentence.
const UUID sheetWorkspace = numberedUUID(20);
const UUID sheetProject = numberedUUID(21);

// Passes the length on, because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A signed-in account whose open project "Launch" is shared and reports agents, over
// scripted agent answers; the sheet opens the links it would hand to the browser here.
struct SheetHarness : SharingStoreHarness {
    // Takes the base's queue, which already exists when this member is built, so running that one
    // queue to idle also delivers the fake's answers.
    std::shared_ptr<FakeAgentConnectionsClient> agents = std::make_shared<FakeAgentConnectionsClient>(queue);
    // The connections the next list read will answer with. Tests change it between passes to make
    // a connection appear.
    std::vector<AgentConnection> served;
    // Links the sheet asked to open, in order and in encoded form, so that they compare with the
    // scripted link character by character.
    std::vector<std::string> opened;
    // What the opener answers for each link, after recording it.
    bool opens = true;

    // The base and the signed-in account get the same fake, so its list of operations covers the
    // calls made through either.
    SheetHarness() {
        client = agents;
        servicesOf(*store).account.setSharedAPIClient(agents);
        // Ties the store's active project to sheetProject under the name "Launch", which the
        // expected titles and questions quote.
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), sheetWorkspace,
                                                                       sheetProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::owner, 0,
                                                                       ProjectBoardMode::personal)});
        // Reads the served list at call time, so a later change needs no new script. It captures
        // this, so a harness must stay where it was built and not be copied or moved.
        agents->listing = [this] { return Listing(served); };
    }

    // Builds the sheet over the harness's own store and lets it settle. With answers held, the
    // queue runs idle while the first read is still pending, so the sheet comes back in its
    // loading phase; otherwise it comes back in the phase the script leads to. The sheet is not
    // shown here, so tests that need a visible one show it themselves.
    std::unique_ptr<Sheet> open(Kind kind, std::optional<UUID> project = sheetProject, bool settle = true) {
        WorkspaceStore& workspace = *store;
        auto sheet = std::make_unique<Sheet>(
            app::AgentConnectSheetStores{workspace.connections(), workspace.tasks(),
                          [&workspace] { return workspace.sharedProjectBindings(); },
                          std::make_shared<app::AnsweringOpener>([this](const QUrl& url) {
                              opened.push_back(url.toEncoded().toStdString());
                              return opens;
                          })},
            kind, project);
        if (settle) queue.runUntilIdle();
        return sheet;
    }

    // Moves the watch's clock on, letting each pass run.
    void pass(double seconds) { scheduler.advance(seconds, queue); }

    // Counts from the harness's creation, with the exact operation name. Tests on later reads
    // therefore take a count first and compare against it.
    long count(const std::string& operation) const { return std::ranges::count(agents->operations, operation); }
};

// The sheet's phase controls are built afresh on each change; the current ones are its
// only children of the name.
template <typename T = QWidget>
T* child(const QWidget& sheet, const QString& name) {
    // Searches all levels below the sheet and gives null when no child has both the name and the
    // type. A pointer found before a phase change may no longer be valid after it, so look the
    // control up again.
    return sheet.findChild<T*>(name);
}

// A missing label reads as an empty string, so a comparison with a sentence fails cleanly instead
// of dereferencing null. An empty result does not tell a missing label from a blank one.
QString text(const QWidget& sheet, const QString& name) {
    auto* label = child<QLabel>(sheet, name);
    return label ? label->text() : QString();
}

// The clipboard belongs to the whole process and keeps its text from one test to the next. Tests
// put "before" on it where a leftover could hide a missing copy.
QString clipboardText() { return QGuiApplication::clipboard()->text(); }

}  // namespace agent_connect_sheet_tests

using namespace agent_connect_sheet_tests;

// Qt Test runs each private slot as a test of its own. Every slot builds its own harnesses, so no
// store, queue or script is carried from one to the next.
class AgentConnectSheetTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sheet shows the small progress indicator, reads the setup and the existing
    // connections once each, then shows the guide and watches.
    void opensToTheGuideAfterOneSetupAndOneConnectionsRead() {
        SheetHarness harness;
        // Keeps the setup read unanswered, so the loading phase can be looked at before anything
        // replaces it.
        harness.agents->holdAnswers = true;
        auto sheet = harness.open(Kind::claude);
        QVERIFY(child<QProgressBar>(*sheet, "connectLoading"));
        // U+2068 and U+2069 isolate the project's name, so that a right-to-left name cannot
        // reorder the quotation marks and words around it.
        QCOMPARE(sheet->title()->text(), QStringLiteral("Connect Claude to \u201C\u2068Launch\u2069\u201D"));
        // The title contains a name that users choose; as plain text, tags in it are shown and not
        // interpreted.
        QCOMPARE(sheet->title()->textFormat(), Qt::PlainText);
        QCOMPARE(sheet->dismissButton()->text(), QStringLiteral("Close"));
        // Holding ends before the release, so the list reads that follow the setup are answered in
        // the same run and not held in their turn.
        harness.agents->holdAnswers = false;
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCOMPARE(harness.count("agentConnectionSetup"), 1L);
        QCOMPARE(harness.count("listAgentConnections"), 2L);  // the existing ones, then the watch's first pass
        QVERIFY(std::holds_alternative<AgentConnectionWait::Guidance>(sheet->flow().phase));
        QCOMPARE(text(*sheet, "waitLine"), QStringLiteral("Waiting for Claude to connect\u2026"));
        QVERIFY(!child<QProgressBar>(*sheet, "connectLoading"));
    }

    // Opened over the window while the setup is read, the sheet grows with the guide that
    // follows it: the steps are never squeezed into the loading phase's height.
    void theSheetGrowsFromLoadingToTheGuide() {
        SheetHarness harness;
        harness.agents->holdAnswers = true;
        QWidget window;
        window.resize(1280, 820);
        window.show();
        auto sheet = harness.open(Kind::codex);
        // setParent without flags would turn the sheet into an embedded child, so its own window
        // flags are passed along. The window is declared before the sheet, so the sheet is
        // destroyed first and leaves its parent; the other way round, both would delete it.
        sheet->setParent(&window, sheet->windowFlags());
        sheet->open();
        // Lets the show and layout events run, so the height read next is the one the loading
        // phase really gets.
        QCoreApplication::processEvents();
        const int loading = sheet->height();
        harness.agents->holdAnswers = false;
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        QVERIFY(std::holds_alternative<AgentConnectionWait::Guidance>(sheet->flow().phase));
        QLayout* layout = sheet->layout();
        // Wrapped text needs more height the narrower it is, so where the layout supports it the
        // need is worked out at the sheet's present width. The plain size hint serves only a
        // layout without that dependence.
        const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(sheet->width())
                                                       : layout->totalSizeHint().height();
        QVERIFY2(sheet->height() > loading, qPrintable(QString::number(sheet->height())));
        QVERIFY2(sheet->height() >= needed, qPrintable(QString("%1 < %2").arg(sheet->height()).arg(needed)));
    }

    // A form hand-off shows the name and URL rows above the steps and no prompt; a command
    // hand-off (Codex) the reverse, with the prompt block after the steps.
    void formAndCommandHandOffsDrawTheirBlocks() {
        struct Case {
            Kind kind;
            bool rows;
            bool prompt;
        };
        for (const Case c : {Case{Kind::claude, true, false}, Case{Kind::chatgpt, true, false},
                             Case{Kind::codex, false, true}, Case{Kind::other, true, false}}) {
            SheetHarness harness;
            auto sheet = harness.open(c.kind);
            const auto name = q(rawValue(c.kind));
            // Comparing presence with the flag checks both directions: Claude has to have the row,
            // and Codex must not.
            QVERIFY2((child<QPushButton>(*sheet, "copyName") != nullptr) == c.rows, qPrintable(name));
            QVERIFY2((child<QPushButton>(*sheet, "copyURL") != nullptr) == c.rows, qPrintable(name));
            QVERIFY2((child<QPushButton>(*sheet, "copySetupPrompt") != nullptr) == c.prompt, qPrintable(name));
            // The blocks came after the sheet opened; none of their buttons takes Return.
            for (auto* button : sheet->findChildren<QPushButton*>()) {
                if (button->isVisible()) QVERIFY2(!button->autoDefault(), qPrintable(name + " " + button->objectName()));
            }
            // The steps are numbered from 1 and spoken as such.
            const auto badges = sheet->findChildren<QLabel*>("stepNumber");
            // Stops the test on an empty list, since taking front() of one is undefined.
            QVERIFY2(!badges.isEmpty(), qPrintable(name));
            QCOMPARE(badges.front()->text(), QStringLiteral("1"));
            QCOMPARE(badges.front()->accessibleName(), QStringLiteral("Step 1"));
        }
    }

    // Every kind of app shows this project's whole MCP address, selectable, with a Copy
    // that puts it on the clipboard; a development server's http address gives Codex no
    // command, and its step carries the address instead. The setup prompt names it too.
    void everyKindShowsTheAddressWholeWithACopy() {
        // A loopback address with a port and a long path, so that a shortened display or copy
        // would not compare equal.
        const std::string address = "http://127.0.0.1:48123/mcp/0b8f1e0c-1a2b-4c3d-8e9f-0123456789ab";
        struct Case {
            Kind kind;
            // Object name of the Copy button. The address text beside it has the same name with
            // "Value" added: copyURL goes with copyURLValue, and copyStep0 with copyStep0Value.
            const char* copy;
        };
        for (const Case c : {Case{Kind::claude, "copyURL"}, Case{Kind::chatgpt, "copyURL"},
                             Case{Kind::codex, "copyStep0"}, Case{Kind::other, "copyURL"}}) {
            SheetHarness harness;
            harness.agents->setup = [address](UUID) {
                return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                    AgentConnectionSetup{address, "dovede", "Launch", {}, {}});
            };
            auto sheet = harness.open(c.kind);
            const auto name = q(rawValue(c.kind));
            auto* shown = child<app::SelectableAddressText>(*sheet, QString::fromLatin1(c.copy) + "Value");
            QVERIFY2(shown, qPrintable(name));
            QCOMPARE(shown->address(), q(address));
            QVERIFY2(shown->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), qPrintable(name));
            // Without this reset, a button that copied nothing would still pass on the address
            // left by the kind before it.
            QGuiApplication::clipboard()->setText("before");
            child<QPushButton>(*sheet, c.copy)->click();
            QCOMPARE(clipboardText(), q(address));
            // Builds the prompt directly instead of reading it from the sheet, so it is checked
            // also for the kinds whose sheet has no prompt button.
            QVERIFY2(AgentConnectionSetupPresentation::setupPrompt(AgentConnectionSetup{address, "dovede", "Launch", {}, {}},
                                                                   c.kind)
                             .find("Dovede URL: " + address) != std::string::npos,
                     qPrintable(name));
        }
    }

    // Each copy control puts exactly its text on the clipboard and alone reads "Copied".
    void copyingMarksOnlyTheControlThatCopied() {
        SheetHarness harness;
        auto sheet = harness.open(Kind::claude);
        child<QPushButton>(*sheet, "copyURL")->click();
        QCOMPARE(clipboardText(), QStringLiteral("https://mcp.test/p"));
        QCOMPARE(child<QPushButton>(*sheet, "copyURL")->text(), QStringLiteral("Copied"));
        // Both rows show the same visible word, so the accessible name adds which one it belongs
        // to.
        QCOMPARE(child<QPushButton>(*sheet, "copyURL")->accessibleName(), QStringLiteral("Copied url"));
        QCOMPARE(child<QPushButton>(*sheet, "copyName")->text(), QStringLiteral("Copy"));
        QCOMPARE(child<QPushButton>(*sheet, "copyName")->accessibleName(), QStringLiteral("Copy name"));

        // A second copy moves the mark: the name button takes "Copied" and the URL button goes
        // back to "Copy".
        child<QPushButton>(*sheet, "copyName")->click();
        QCOMPARE(clipboardText(), QStringLiteral("Dovede \u00B7 Launch"));
        QCOMPARE(child<QPushButton>(*sheet, "copyURL")->text(), QStringLiteral("Copy"));
        // No timer takes "Copied" away.
        harness.pass(10);
        QCOMPARE(child<QPushButton>(*sheet, "copyName")->text(), QStringLiteral("Copied"));

        // Codex: a step's copy line relabels only its own button; the prompt has its own.
        SheetHarness codex;
        // The expected prompt further down is built from these same values, so the two setups have
        // to be changed together.
        codex.agents->setup = [](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                AgentConnectionSetup{"https://mcp.test/p", "dovede", "Launch", {}, {}});
        };
        auto other = codex.open(Kind::codex);
        // The number in these object names starts at 0, unlike the step badges the user sees,
        // which start at 1.
        auto* first = child<QPushButton>(*other, "copyStep0");
        auto* last = child<QPushButton>(*other, "copyStep2");
        QVERIFY(first && last);
        // Kept as text before the click, because the buttons are looked up afresh afterwards. It
        // then shows that the untouched step kept its own label.
        const QString firstLabel = first->accessibleName();
        last->click();
        QCOMPARE(clipboardText(), q(AgentConnectionSetupPresentation::codexApprovalLine));
        QCOMPARE(child<QPushButton>(*other, "copyStep2")->text(), QStringLiteral("Copied"));
        QCOMPARE(child<QPushButton>(*other, "copyStep2")->accessibleName(), QStringLiteral("Copied"));
        QCOMPARE(child<QPushButton>(*other, "copyStep0")->text(), QStringLiteral("Copy"));
        QCOMPARE(child<QPushButton>(*other, "copyStep0")->accessibleName(), firstLabel);
        child<QPushButton>(*other, "copySetupPrompt")->click();
        QCOMPARE(clipboardText(), q(AgentConnectionSetupPresentation::setupPrompt(
                                      AgentConnectionSetup{"https://mcp.test/p", "dovede", "Launch", {}, {}}, Kind::codex)));
        QCOMPARE(child<QPushButton>(*other, "copySetupPrompt")->text(), QStringLiteral("Copied"));
        QCOMPARE(child<QPushButton>(*other, "copyStep2")->text(), QStringLiteral("Copy"));
    }

    // Claude's add button opens its checked web form and copies nothing; the step's text
    // is the softer ink.
    void theAddButtonOpensTheVettedWebForm() {
        SheetHarness harness;
        // The recorded link is compared with this string after a trip through QUrl, so it has to
        // be written in the encoded form that QUrl gives back.
        const std::string link = "https://claude.ai/settings/connectors?modal=add-custom-connector";
        harness.agents->setup = [link](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                AgentConnectionSetup{"https://mcp.test/p", "dovede", "Launch", {}, {{"claude", link}}});
        };
        QGuiApplication::clipboard()->setText("before");
        auto sheet = harness.open(Kind::claude);
        auto* add = child<QPushButton>(*sheet, "addToApp");
        QVERIFY(add);
        QCOMPARE(add->text(), QStringLiteral("Add to Claude\u2026"));
        QVERIFY(!child<QPushButton>(*sheet, "useTheWeb"));
        add->click();
        QCOMPARE(harness.opened, std::vector<std::string>{link});
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        QVERIFY(!sheet->copied());

        // A link to anywhere else is never offered.
        SheetHarness elsewhere;
        elsewhere.agents->setup = [](UUID) {
            // The host begins with "claude.ai" but is a different host, so a check that only
            // compared the beginning of the link would offer it.
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(AgentConnectionSetup{
                "https://mcp.test/p", "dovede", "Launch", {}, {{"claude", "https://claude.ai.evil.test/x"}}});
        };
        auto unsafe = elsewhere.open(Kind::claude);
        QVERIFY(!child<QPushButton>(*unsafe, "addToApp"));
    }

    // The watch ends connected (the line in green, "Done"), or timed out with "Check
    // status", which waits again at once, still ignoring the connections known before.
    void theWatchEndsConnectedOrTimedOutAndChecksAgain() {
        {
            SheetHarness harness;
            auto sheet = harness.open(Kind::claude);
            // Served only after the sheet has settled, so it counts as new. The same connection
            // present at opening would be taken as known, as in the second half of this test.
            harness.served = {agentConnection(5, Kind::claude, Status::connected, sheetProject)};
            harness.pass(Sheet::watchInterval);
            QCOMPARE(text(*sheet, "waitLine"), QStringLiteral("Connection 5 is connected."));
            QVERIFY(child<QLabel>(*sheet, "connectedMark"));
            QCOMPARE(sheet->dismissButton()->text(), QStringLiteral("Done"));
        }
        SheetHarness harness;
        // Present before the sheet opens, so although it is connected it must not end the watch.
        harness.served = {agentConnection(1, Kind::claude, Status::connected, sheetProject)};
        auto sheet = harness.open(Kind::claude);
        // One interval beyond the watch's length, so the pass that finds the time used up has
        // surely run.
        harness.pass(Sheet::watchSeconds + Sheet::watchInterval);
        QCOMPARE(text(*sheet, "waitLine"),
                 QStringLiteral("No new connection yet. Finish the steps in Claude, then check again."));
        QCOMPARE(sheet->dismissButton()->text(), QStringLiteral("Close"));
        const long reads = harness.count("listAgentConnections");
        // Another list read moves nothing while timed out: no watch runs.
        harness.pass(Sheet::watchInterval * 3);
        QCOMPARE(harness.count("listAgentConnections"), reads);

        child<QPushButton>(*sheet, "checkStatus")->click();
        // Checked before the queue runs: the click itself brings the waiting line back, and the
        // read follows.
        QCOMPARE(text(*sheet, "waitLine"), QStringLiteral("Waiting for Claude to connect\u2026"));
        harness.queue.runUntilIdle();
        // One read comes at once, with the clock standing still; the next ones wait for the
        // interval.
        QCOMPARE(harness.count("listAgentConnections"), reads + 1);
        // Approved but unused: the approved wording.
        harness.served.push_back(agentConnection(2, Kind::claude, Status::awaitingVerification, sheetProject));
        // Connection 1 is still ignored as known. Connection 2 is new but awaits verification,
        // which does not end the watch, so the time runs out again and only the sentence differs.
        harness.pass(Sheet::watchSeconds + Sheet::watchInterval);
        QCOMPARE(text(*sheet, "waitLine"), QStringLiteral("Approved, but Claude hasn't used the connection yet. Use it "
                                                          "once, then check again."));
    }

    // Without a shared project for the ticket, or when a read fails, the sheet says so.
    void problemsEndInTheirSentence() {
        struct Case {
            const char* name;
            // Changes the harness's script and has to run before the sheet opens, since opening
            // already performs the reads.
            std::function<void(SheetHarness&)> arrange;
            std::optional<UUID> project;
            std::string_view sentence;
        };
        // The first two cases differ in their ticket alone. In the third the setup read is refused
        // with 403, and in the last the setup succeeds but the list read fails: without the list
        // the sheet could not tell new connections from old, so it shows the problem and no guide.
        const std::vector<Case> cases{
            {"no project", [](SheetHarness&) {}, std::nullopt, AgentConnectionsCopy::sharedProjectLine},
            {"an unbound project", [](SheetHarness&) {}, numberedUUID(99), AgentConnectionsCopy::sharedProjectLine},
            {"lost access",
             [](SheetHarness& h) {
                 h.agents->setup = [](UUID) {
                     return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                         std::unexpected(Error::server(403, "Forbidden")));
                 };
             },
             sheetProject, AgentConnectionsCopy::projectAccessLine},
            {"connections unreadable",
             [](SheetHarness& h) { h.agents->listing = [] { return Listing(std::unexpected(Error::transport("x"))); }; },
             sheetProject, AgentConnectionsCopy::networkLine},
        };
        for (const auto& c : cases) {
            SheetHarness harness;
            c.arrange(harness);
            auto sheet = harness.open(Kind::chatgpt, c.project);
            QCOMPARE(text(*sheet, "connectProblem"), q(c.sentence));
            // With no project there is no name to quote, so the title drops its "to" part.
            if (!c.project) QCOMPARE(sheet->title()->text(), QStringLiteral("Connect ChatGPT"));
            QVERIFY2(std::holds_alternative<AgentConnectionWait::Failed>(sheet->flow().phase), c.name);
        }
    }

    // Reporting off: the reason's sentence, and the way on where there is one.
    void reportingOffShowsTheReasonAndItsControl() {
        struct Case {
            const char* name;
            AgentEnablement enablement;
            std::string_view message;
            bool turnOn;
            bool create;
        };
        // Each row pairs the server's answer with the controls it allows. No reason and a true
        // second value give the turn-on button; two of the reasons give the creation controls
        // instead. A reason the sheet does not know, here "later", falls back to the general
        // sentence with no control.
        const std::vector<Case> cases{
            {"can turn on", AgentEnablement{false, true, std::nullopt}, AgentConnectionsCopy::turnOnExplanation, true,
             false},
            {"not the owner", AgentEnablement{false, false, "not_owner"}, AgentConnectionsCopy::notOwnerLine, false,
             false},
            {"has history", AgentEnablement{false, false, "has_history"}, AgentConnectionsCopy::hasHistoryLine, false,
             true},
            {"feeds Yondel", AgentEnablement{false, false, "yondel_bound"}, AgentConnectionsCopy::yondelBoundLine,
             false, true},
            {"unknown", AgentEnablement{false, false, "later"}, AgentConnectionsCopy::agentsOffLine, false, false},
        };
        for (const auto& c : cases) {
            SheetHarness harness;
            // A 409 on the setup read leads the sheet to the enablement answer, unlike the 403
            // above, which ends it in a problem.
            harness.agents->setup = [](UUID) {
                return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(std::unexpected(Error::server(409, "Off")));
            };
            harness.agents->enablement = [c](UUID) { return FakeAgentConnectionsClient::Answer<AgentEnablement>(c.enablement); };
            auto sheet = harness.open(Kind::claude);
            QVERIFY2(text(*sheet, "reportingOffMessage") == q(c.message), c.name);
            QVERIFY2((child<QPushButton>(*sheet, "turnOnReporting") != nullptr) == c.turnOn, c.name);
            QVERIFY2((child<QPushButton>(*sheet, "createProject") != nullptr) == c.create, c.name);
            // The name field comes and goes with the create button, since creation needs a name.
            QVERIFY2((child<QLineEdit>(*sheet, "newProjectName") != nullptr) == c.create, c.name);
        }
    }

    // "Turn on" asks first, works with the button disabled, then starts over on the same
    // project and reads its setup again.
    void turningReportingOnRestartsTheSheet() {
        SheetHarness harness;
        bool on = false;
        // One script serves both setup reads: it refuses until the flag turns true, then gives a
        // full setup.
        harness.agents->setup = [&on](UUID) {
            if (on) {
                return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                    AgentConnectionSetup{"https://mcp.test/p", "dovede", "Launch", {}, {}});
            }
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(std::unexpected(Error::server(409, "Off")));
        };
        harness.agents->enablement = [](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentEnablement>(AgentEnablement{false, true, std::nullopt});
        };
        auto sheet = harness.open(Kind::claude);
        child<QPushButton>(*sheet, "turnOnReporting")->click();
        app::KitAlert* question = sheet->question();
        QVERIFY(question);
        QCOMPARE(question->text(), QStringLiteral("Turn on agent reporting for \u201C\u2068Launch\u2069\u201D?"));
        QCOMPARE(question->informativeText(), q(AgentConnectionsCopy::turnOnBody));
        // Cancelled, nothing is sent.
        question->reject();
        // Deferred deletions wait for an event loop that does not run inside this slot. Sending
        // them by hand clears the cancelled question away before the next one is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(harness.count("enableAgentReporting"), 0L);

        // Holds the enabling call open, so the working state can be seen between the confirmation
        // and its answer.
        harness.agents->holdAnswers = true;
        child<QPushButton>(*sheet, "turnOnReporting")->click();
        sheet->question()->findChild<QPushButton*>("confirmTurnOn")->click();
        harness.queue.runUntilIdle();
        QVERIFY(sheet->isWorking());
        QVERIFY(!child<QPushButton>(*sheet, "turnOnReporting")->isEnabled());
        QVERIFY(child<QProgressBar>(*sheet, "connectWorking"));
        // Set before the release, because the sheet reads the setup again in the same queue run
        // that delivers the enabling answer.
        on = true;
        harness.agents->holdAnswers = false;
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QVERIFY(!sheet->isWorking());
        // The ticket starts at generation 0, and the restart raises it to 1 while the project
        // stays the same.
        QCOMPARE(sheet->flow().ticket.generation, std::int64_t{1});
        QCOMPARE(sheet->flow().ticket.projectID, std::optional(sheetProject));
        // One read was refused at opening, the other came after reporting was turned on.
        QCOMPARE(harness.count("agentConnectionSetup"), 2L);
        QVERIFY(std::holds_alternative<AgentConnectionWait::Guidance>(sheet->flow().phase));
    }

    // "Create a project for agents" waits for a name, and a failed creation keeps it and
    // says why in red.
    void creatingAProjectNeedsANameAndKeepsItOnFailure() {
        SheetHarness harness;
        harness.agents->setup = [](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(std::unexpected(Error::server(409, "Off")));
        };
        harness.agents->enablement = [](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentEnablement>(AgentEnablement{false, false, "has_history"});
        };
        auto sheet = harness.open(Kind::codex);
        auto* field = child<QLineEdit>(*sheet, "newProjectName");
        QCOMPARE(field->placeholderText(), QStringLiteral("New project name"));
        // Empty text, spaces alone and a line break between spaces all count as no name.
        for (const char* typed : {"", "   ", " \n "}) {
            field->setText(QString::fromUtf8(typed));
            QVERIFY2(!child<QPushButton>(*sheet, "createProject")->isEnabled(), typed);
        }
        field->setText(QStringLiteral("  Agents  "));
        QVERIFY(child<QPushButton>(*sheet, "createProject")->isEnabled());
        child<QPushButton>(*sheet, "createProject")->click();
        // The question quotes the trimmed name, "Agents", while the field keeps the spaces as
        // typed.
        QCOMPARE(sheet->question()->text(), QStringLiteral("Turn on agent reporting for \u201C\u2068Agents\u2069\u201D?"));
        QCOMPARE(sheet->question()->informativeText(), q(AgentConnectionsCopy::newProjectBody));
        // The fake server makes no workspace: the creation fails with the store's sentence.
        sheet->question()->findChild<QPushButton*>("confirmNewProject")->click();
        harness.queue.runUntilIdle();
        auto* error = child<QLabel>(*sheet, "connectActionError");
        QVERIFY(error);
        QVERIFY(!error->text().isEmpty());
        // Compared with the theme's critical colour, so a change of palette does not break the
        // test.
        QCOMPARE(error->palette().color(QPalette::WindowText), app::Theme::foreground(SignalTone::critical));
        // The field is looked up again, and its text has to match down to the outer spaces, so the
        // user can retry without typing.
        QCOMPARE(child<QLineEdit>(*sheet, "newProjectName")->text(), QStringLiteral("  Agents  "));
        QVERIFY(child<QPushButton>(*sheet, "createProject")->isEnabled());
        // Still the first generation: a failed creation does not start the flow over.
        QCOMPARE(sheet->flow().ticket.generation, std::int64_t{0});
    }

    // Escape closes the sheet in every phase; a read still on its way when it closes is
    // dropped.
    void escapeClosesAndDropsTheRunningRead() {
        SheetHarness harness;
        harness.agents->holdAnswers = true;
        auto sheet = harness.open(Kind::claude);
        // Shown first, because the test judges closing by visibility, and a sheet that was never
        // shown would pass without the key.
        sheet->show();
        QVERIFY(std::holds_alternative<AgentConnectionWait::Loading>(sheet->flow().phase));
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
        QVERIFY(!sheet->isVisible());
        harness.agents->holdAnswers = false;
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        // Compares the whole state with a fresh one, so neither the phase nor the ticket may have
        // moved when the late answer arrived.
        QCOMPARE(sheet->flow(), AgentConnectionWait::State::start(sheetProject));

        // In the guidance too.
        SheetHarness guided;
        auto open = guided.open(Kind::claude);
        open->show();
        QTest::keyClick(open.get(), Qt::Key_Escape);
        QVERIFY(!open->isVisible());
        const long reads = guided.count("listAgentConnections");
        // A watch still running would have read the list again after one interval, so a full watch
        // period without a read shows that closing stopped it.
        guided.pass(Sheet::watchSeconds);
        QCOMPARE(guided.count("listAgentConnections"), reads);
    }

    // The guide's Markdown draws emphasis and code; links and tags stay text.
    void guideTextDrawsOnlyEmphasisAndCode() {
        // Pairs of Markdown and expected rich text. Angle brackets come out escaped both inside
        // code and outside it, so "<name>" turns into "&lt;name&gt;". Markers without a partner
        // stay as typed, a backslash makes a star literal, code may sit inside bold, and
        // underscores mark nothing.
        const struct {
            const char* markdown;
            const char* rich;
        } cases[] = {
            {"Choose **+ Add** \u2192 **Add custom connector**", "Choose <b>+ Add</b> \u2192 <b>Add custom connector</b>"},
            {"run `codex mcp add <name>`", "run <code>codex mcp add &lt;name&gt;</code>"},
            {"an *aside* here", "an <i>aside</i> here"},
            {"[site](https://x.test) <b>bold</b>", "[site](https://x.test) &lt;b&gt;bold&lt;/b&gt;"},
            {"a ** lone and * single", "a ** lone and * single"},
            {"keep \\*stars\\*", "keep *stars*"},
            {"**`code` in bold**", "<b><code>code</code> in bold</b>"},
            {"approval_policy is never", "approval_policy is never"},
        };
        for (const auto& c : cases) {
            QCOMPARE(app::GuideText::richText(c.markdown), QString::fromUtf8(c.rich));
        }
    }
};

// With widgets in use this macro creates a QApplication before the tests run, which the sheets and
// the clipboard need. The moc include follows because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(AgentConnectSheetTests)
#include "AgentConnectSheetTests.moc"
