/*
 * Checks the state machine that watches for a new agent connection while someone follows the setup
 * steps. need() says what the driver must fetch next, the driver reports back with an event, and
 * step() returns the next state: setup is loaded, known connections are read, then a wait runs
 * until something connects, times out or fails. Results carry the ticket they were started under,
 * a project and a generation, and are ignored once that ticket is out of date. The closing tests
 * cover when a sheet action restarts the run and the sentences shown for each state.
 */
#include <gtest/gtest.h>

#include "core/projections/connections/AgentConnectionWait.hpp"
#include "support/AgentConnectionFixtures.hpp"

namespace dovede {
namespace agent_connection_wait_tests {

namespace W = AgentConnectionWait;
namespace E = AgentConnectionWait::Events;
using testing::agentConnection;
using testing::numberedUUID;

// Project ids use numbers far from the small ones given to connections, so a mix-up of the two
// would show.
const UUID waitProject = numberedUUID(100);
const UUID waitOtherProject = numberedUUID(200);

AgentConnectionSetup waitSetup() {
    AgentConnectionSetup setup;
    setup.mcpURL = "https://mcp.dovede.test/p";
    setup.serverName = "dovede";
    setup.projectName = "Launch";
    return setup;
}

// Builds the phase in which the steps are shown and the watch runs, at generation 0. Connection 1
// counts as already known by default, so a wait can tell it from a new one.
W::State guidance(W::Wait wait, std::unordered_set<UUID> known = {numberedUUID(1)}) {
    return W::State{W::Ticket{waitProject, 0}, W::Guidance{waitSetup(), std::move(known), std::move(wait)}, 0};
}

// The state right after the setup arrived and before the connections are read.
W::State loadingWithSetup() { return W::State{W::Ticket{waitProject, 0}, W::Loading{waitSetup()}, 0}; }

TEST(AgentConnectionWait, RunsFromSetupThroughTheWatch) {
    // The run moves strictly in this order, and each event carries the current state's ticket. The
    // known ids read in the second step are handed to the wait, and the connection that ends it
    // has another id, 2.
    W::State state = W::State::start(waitProject);
    EXPECT_EQ(W::need(state).kind, W::Need::Kind::setup);
    state = W::step(state, E::SetupLoaded{waitSetup(), state.ticket});
    EXPECT_EQ(W::need(state).kind, W::Need::Kind::knownConnections);
    state = W::step(state, E::ConnectionsRead{AvailabilityLoadState::loaded(), {numberedUUID(1)}, state.ticket});
    EXPECT_EQ(W::need(state), (W::Need{W::Need::Kind::wait, {numberedUUID(1)}}));
    const auto connected = agentConnection(2, AgentConnectionClientKind::claude, AgentConnectionStatus::connected,
                                           waitProject);
    state = W::step(state, E::WaitEnded{AgentConnectionWaitOutcome::connected(connected), false, state.ticket});
    EXPECT_TRUE(state.isConnected());
    EXPECT_EQ(W::need(state).kind, W::Need::Kind::nothing);
    // The connected state keeps the connection's label and not the connection itself.
    EXPECT_EQ(std::get<W::Guidance>(state.phase).wait, W::Wait::connected("Connection 2"));
}

TEST(AgentConnectionWait, StaleTicketsAndUnexpectedEventsChangeNothing) {
    W::State started = W::State::start(waitProject);
    // Kept from generation 0; after the restart it matches neither the project nor the generation.
    const W::Ticket old = started.ticket;
    const W::State restarted = W::step(started, E::Restart{waitOtherProject});
    EXPECT_EQ(restarted.ticket, (W::Ticket{waitOtherProject, 1}));

    const std::vector<std::pair<const char*, W::Event>> stale = {
        {"setup of generation 0", E::SetupLoaded{waitSetup(), old}},
        {"setup failure", E::SetupFailed{{"No", std::nullopt}, old}},
        {"project unavailable", E::ProjectUnavailable{old}},
    };
    for (const auto& [name, event] : stale) {
        SCOPED_TRACE(name);
        // The whole state is compared, so a stale event must not touch the ticket or the phase.
        EXPECT_EQ(W::step(restarted, event), restarted);
    }
    // Connections read before the setup is known change nothing.
    EXPECT_EQ(W::step(started, E::ConnectionsRead{AvailabilityLoadState::loaded(), {}, started.ticket}), started);
    // Project unavailable in a finished phase changes nothing.
    for (const W::State& finished : {guidance(W::Wait::connected("A")), guidance(W::Wait::timedOut(false)),
                                     W::State{W::Ticket{waitProject, 0}, W::Failed{"x"}, 0}}) {
        EXPECT_EQ(W::step(finished, E::ProjectUnavailable{finished.ticket}), finished);
    }
    // Check status outside a time-out changes nothing, not even the generation.
    for (const W::State& state : {guidance(W::Wait::waiting(false)), guidance(W::Wait::connected("A")),
                                  W::State::start(waitProject), W::State{W::Ticket{waitProject, 0}, W::Failed{"x"}, 0},
                                  W::State{W::Ticket{waitProject, 0}, W::ReportingOff{}, 0}}) {
        EXPECT_EQ(W::step(state, E::CheckStatus{}), state);
    }
    // A watch of an older generation does not end the current one.
    const W::State waiting = W::step(guidance(W::Wait::timedOut(false)), E::CheckStatus{});
    EXPECT_EQ(W::step(waiting, E::WaitEnded{AgentConnectionWaitOutcome::nothingYet(), false, old}), waiting);
}

TEST(AgentConnectionWait, SetupFailures) {
    const W::State started = W::State::start(waitProject);
    // A failure with a reason becomes ReportingOff, which keeps the reason and not the message.
    // One without a reason becomes Failed with the message.
    const W::State off = W::step(
        started, E::SetupFailed{{"Only the owner", AgentReportingOff::notOwner}, started.ticket});
    EXPECT_EQ(off.phase, W::Phase(W::ReportingOff{AgentReportingOff::notOwner}));
    EXPECT_EQ(W::need(off).kind, W::Need::Kind::nothing);
    const W::State failed = W::step(started, E::SetupFailed{{"No access", std::nullopt}, started.ticket});
    EXPECT_EQ(failed.phase, W::Phase(W::Failed{"No access"}));
    EXPECT_EQ(W::step(started, E::ProjectUnavailable{started.ticket}).phase,
              W::Phase(W::Failed{std::string(W::projectUnavailableSentence)}));
    // Leaving an end takes a restart.
    for (const W::State& end : {off, failed}) {
        const W::State again = W::step(end, E::Restart{waitOtherProject});
        // A restart raises the generation from 0 to 1 and begins with an empty Loading, so no
        // setup of the former project is carried over.
        EXPECT_EQ(again, (W::State{W::Ticket{waitOtherProject, 1}, W::Loading{}, 0}));
    }
}

TEST(AgentConnectionWait, ConnectionReadsThatFailOrAreSuperseded) {
    const W::State loading = loadingWithSetup();
    // The read's own message is dropped for one fixed sentence, whether it failed or was
    // unavailable.
    for (const auto& failure :
         {AvailabilityLoadState::failed("x"), AvailabilityLoadState::unavailable("Sign in to Dovede")}) {
        EXPECT_EQ(W::step(loading, E::ConnectionsRead{failure, {}, loading.ticket}).phase,
                  W::Phase(W::Failed{std::string(W::unreachableSentence)}));
    }
    // A read taken over by a newer refresh keeps the state; the run reads again, and the
    // third such read in one run gives up.
    W::State state = loading;
    // With a limit of 3, the loop sends read 1 as loading and read 2 as idle, and the line after
    // it sends the third, which fails the run. Just the phase is compared, because the tally of
    // such reads has to live elsewhere in the state.
    for (int read = 1; read < W::supersededReadLimit; ++read) {
        const auto superseded = read % 2 ? AvailabilityLoadState::loading() : AvailabilityLoadState::idle();
        state = W::step(state, E::ConnectionsRead{superseded, {}, state.ticket});
        EXPECT_EQ(state.phase, loading.phase);
        EXPECT_EQ(W::need(state).kind, W::Need::Kind::knownConnections);
    }
    state = W::step(state, E::ConnectionsRead{AvailabilityLoadState::loading(), {}, state.ticket});
    EXPECT_EQ(state.phase, W::Phase(W::Failed{std::string(W::unreachableSentence)}));

    // A loaded but empty list is a valid answer: the wait starts with no known connections.
    const W::State empty = W::step(loading, E::ConnectionsRead{AvailabilityLoadState::loaded(), {}, loading.ticket});
    EXPECT_EQ(W::need(empty), (W::Need{W::Need::Kind::wait, {}}));
}

TEST(AgentConnectionWait, WatchOutcomesAndTheRecheck) {
    const W::State waiting = guidance(W::Wait::waiting(false));
    const auto pending = agentConnection(3, AgentConnectionClientKind::claude,
                                         AgentConnectionStatus::awaitingVerification, waitProject);
    // An approval without a first request ends as a time-out too, but the flag remembers it, so
    // the recheck below resumes with waiting(true) and its line can say "Approved".
    const W::State approved = W::step(
        waiting, E::WaitEnded{AgentConnectionWaitOutcome::approvedAwaitingFirstRequest(pending), false, waiting.ticket});
    EXPECT_EQ(approved, guidance(W::Wait::timedOut(true)));
    EXPECT_EQ(W::step(waiting, E::WaitEnded{AgentConnectionWaitOutcome::nothingYet(), false, waiting.ticket}),
              guidance(W::Wait::timedOut(false)));
    // A cancelled driver's stop leaves the watch to run again; an uncancelled stop means
    // the account changed.
    const W::State kept = W::step(waiting, E::WaitEnded{AgentConnectionWaitOutcome::stopped(), true, waiting.ticket});
    EXPECT_EQ(kept, waiting);
    EXPECT_EQ(W::need(kept).kind, W::Need::Kind::wait);
    EXPECT_EQ(W::step(waiting, E::WaitEnded{AgentConnectionWaitOutcome::stopped(), false, waiting.ticket}).phase,
              W::Phase(W::Failed{std::string(W::signInSentence)}));

    // A recheck keeps the setup phase and its known ids, so a connection made in the meantime
    // still counts as new, and it raises the generation so that the earlier watch can't end this
    // one.
    const W::State rechecked = W::step(approved, E::CheckStatus{});
    EXPECT_EQ(rechecked.ticket, (W::Ticket{waitProject, 1}));
    EXPECT_EQ(std::get<W::Guidance>(rechecked.phase).wait, W::Wait::waiting(true));
    EXPECT_EQ(std::get<W::Guidance>(rechecked.phase).known, (std::unordered_set<UUID>{numberedUUID(1)}));
}

TEST(AgentConnectionWait, RestartAfterASheetAction) {
    const W::State unbound = W::State::start(std::nullopt);
    const W::State bound = W::State::start(waitProject);
    // An outcome holds an optional message and whether to reload. Turning on without an error
    // message asks for a reload; a message means staying put.
    const AgentSheetOutcome reload{std::nullopt, true};
    const AgentSheetOutcome stay{"Not now", false};
    // A made project that is now open restarts there.
    EXPECT_EQ(std::get<E::Restart>(*W::restart(stay, true, waitOtherProject, bound)).projectID, waitOtherProject);
    EXPECT_EQ(std::get<E::Restart>(*W::restart(stay, true, waitProject, unbound)).projectID, waitProject);
    // Nothing open and no project in the ticket: the reload rule decides.
    EXPECT_FALSE(W::restart(stay, true, std::nullopt, unbound));
    EXPECT_EQ(std::get<E::Restart>(*W::restart(reload, true, std::nullopt, unbound)).projectID, std::nullopt);
    // Without a made project, a reload goes back to the ticket's project and ignores the one now
    // open.
    EXPECT_EQ(std::get<E::Restart>(*W::restart(reload, false, waitOtherProject, bound)).projectID, waitProject);
    EXPECT_FALSE(W::restart(stay, false, waitOtherProject, bound));
    EXPECT_EQ(AgentSheetOutcome::turnOn(std::nullopt), reload);
    EXPECT_EQ(AgentSheetOutcome::turnOn("No"), (AgentSheetOutcome{"No", false}));
}

TEST(AgentConnectionWait, LinesAndSheetTexts) {
    using Kind = AgentConnectionClientKind;
    EXPECT_EQ(W::line(W::Wait::waiting(false), Kind::codex), "Waiting for Codex to connect\u2026");
    // The flag set by an earlier approval changes the sentence in both the waiting and the
    // timed-out state.
    EXPECT_EQ(W::line(W::Wait::waiting(true), Kind::claude), "Approved \u2014 waiting for Claude's first request\u2026");
    EXPECT_EQ(W::line(W::Wait::connected("Codex on Launch"), Kind::codex), "Codex on Launch is connected.");
    EXPECT_EQ(W::line(W::Wait::timedOut(false), Kind::other),
              "No new connection yet. Finish the steps in Other apps, then check again.");
    EXPECT_EQ(W::line(W::Wait::timedOut(true), Kind::chatgpt),
              "Approved, but ChatGPT hasn't used the connection yet. Use it once, then check again.");

    namespace Sheet = AgentConnectSheetPresentation;
    // The project name sits between Unicode isolates (U+2068 and U+2069), so a name in a
    // right-to-left script can't reorder the text around it.
    EXPECT_EQ(Sheet::title(Kind::claude, std::string("Launch")), "Connect Claude to \u201C\u2068Launch\u2069\u201D");
    // An empty project name is treated as none, leaving no empty quotes in the title.
    EXPECT_EQ(Sheet::title(Kind::other, std::string()), "Connect Other apps");
    // The first id wins when present, and the second is the fallback.
    EXPECT_EQ(Sheet::projectID(std::nullopt, waitProject), waitProject);
    EXPECT_EQ(Sheet::projectID(waitOtherProject, waitProject), waitOtherProject);
    EXPECT_EQ(Sheet::dismissTitle(true), "Done");
    // A name of nothing but whitespace is refused, as is a good name while the second argument is
    // true.
    EXPECT_FALSE(Sheet::canCreateProject(" \n\t ", false));
    EXPECT_FALSE(Sheet::canCreateProject("Agents", true));
    EXPECT_TRUE(Sheet::canCreateProject(" Agents ", false));
    EXPECT_EQ(Sheet::newProjectName(" Agents \n"), "Agents");
    // The title shows the link's host; a mailto link has none and gets the general wording.
    EXPECT_EQ(Sheet::webFallbackTitle("https://claude.ai/add"), "Use claude.ai instead");
    EXPECT_EQ(Sheet::webFallbackTitle("mailto:me"), "Use the web instead");
}

}  // namespace agent_connection_wait_tests
}  // namespace dovede
