/*
 * Checks the rules by which the connections pane orders, scopes, selects and words agent
 * connections, and how the agent reporting row turns the same data into text and controls. Each
 * test builds its connections with small numeric identifiers, passes them to free functions and
 * compares the returned values. Where order matters, numbersOf turns a result back into those
 * numbers. Locale, time zone and current time go in as arguments, so expected texts can be written
 * out literally. The tests share nothing but two constant project identifiers and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "core/projections/connections/AgentConnectionsListPresentation.hpp"
#include "core/projections/connections/AgentReportingRowFactory.hpp"
#include "support/AgentConnectionFixtures.hpp"

namespace dovede {
namespace agent_connections_list_presentation_tests {

namespace L = AgentConnectionsListPresentation;
using testing::agentConnection;
using testing::numberedUUID;
using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;

// Project numbers lie far from the single-digit connection numbers, so a result that mixed up a
// project and a connection identifier would fail the comparison.
const UUID paneProject = numberedUUID(100);
const UUID paneOtherProject = numberedUUID(200);

// Recovers the fixture number of each connection and keeps the list's order, so a failed
// comparison prints short integers instead of UUIDs.
std::vector<int> numbersOf(const std::vector<AgentConnection>& list) {
    std::vector<int> numbers;
    // UUID text is 36 characters in groups of 8-4-4-4-12, so offset 24 starts the last group. stoi
    // reads it as decimal and drops the leading zeros: "000000000005" gives 5. A digit from a to f
    // would cut the number short or make stoi throw.
    for (const auto& connection : list) numbers.push_back(std::stoi(connection.id.uuidString().substr(24)));
    return numbers;
}

// Each sort key decides at least one place. 5 leads the Claude group because it has no name; 4
// beats 3 and 7 because 20 is newer than 10; 3 and 7 tie on everything but the identifier. 6 has
// status unknown and still precedes the connected 2, so only disconnected moves a connection to
// the end, as with 1.
TEST(AgentConnectionsListPresentation, PaneOrder) {
    const std::vector<AgentConnection> list = {
        agentConnection(1, Kind::claude, Status::disconnected, paneProject, 50, "Alpha"),
        agentConnection(2, Kind::codex, Status::connected, paneProject, 10, "Alpha"),
        agentConnection(3, Kind::claude, Status::connected, paneProject, 10, "beta"),
        agentConnection(4, Kind::claude, Status::awaitingVerification, paneProject, 20, "Beta"),
        agentConnection(5, Kind::claude, Status::connected, paneProject, 10, std::nullopt),
        agentConnection(7, Kind::claude, Status::connected, paneProject, 10, "BETA"),
        agentConnection(6, Kind::chatgpt, Status::unknown, paneProject, 10, "Alpha"),
    };
    // Live first; then Claude, ChatGPT, Codex; names without regard to case (no name
    // first); newer first; equal otherwise by identifier.
    EXPECT_EQ(numbersOf(L::ordered(list, "en_US")), (std::vector<int>{5, 4, 3, 7, 6, 2, 1}));
    // Scoping to a project without connections gives an empty list, and so does passing no project
    // at all: a missing project never means "show everything".
    EXPECT_EQ(numbersOf(L::scoped(list, paneOtherProject, "en_US")), std::vector<int>{});
    EXPECT_EQ(numbersOf(L::scoped(list, std::nullopt, "en_US")), std::vector<int>{});
    // The first connection follows the pane's order, not the input's: 5 stands fifth in the list
    // but is first once sorted.
    EXPECT_EQ(L::firstConnection(paneProject, list, "en_US")->id, numberedUUID(5));
}

// Kind, status and time are equal here, so the name alone decides. German sorts Ö with O, which
// puts Öl between Ofen and Zebra; Swedish treats Ö as a separate letter after Z, which puts Öl
// last. A bytewise comparison would fail the German case.
TEST(AgentConnectionsListPresentation, NamesFollowTheLocale) {
    const std::vector<AgentConnection> list = {
        agentConnection(1, Kind::claude, Status::connected, paneProject, 0, "\u00D6l"),
        agentConnection(2, Kind::claude, Status::connected, paneProject, 0, "Zebra"),
        agentConnection(3, Kind::claude, Status::connected, paneProject, 0, "Ofen"),
    };
    EXPECT_EQ(numbersOf(L::ordered(list, "de_DE")), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(numbersOf(L::ordered(list, "sv_SE")), (std::vector<int>{3, 2, 1}));
}

TEST(AgentConnectionsListPresentation, SelectionAfterChangesAndDisconnects) {
    // Passing -id as the time makes lower numbers newer, so the newest-first order is 1, 2, 3 and
    // agrees with the order in which the lists are written.
    const auto live = [](int id) { return agentConnection(id, Kind::claude, Status::connected, paneProject, -id); };
    const auto gone = [](int id) { return agentConnection(id, Kind::claude, Status::disconnected, paneProject, -id); };
    const std::vector<AgentConnection> before = {live(1), live(2), live(3)};

    // A selection that is still listed stays. One that is not listed falls back to the first
    // connection, and an empty list leaves nothing selected.
    EXPECT_EQ(L::selection(numberedUUID(2), before), numberedUUID(2));
    EXPECT_EQ(L::selection(numberedUUID(9), before), numberedUUID(1));
    EXPECT_EQ(L::selection(numberedUUID(9), {}), std::nullopt);

    // The neighbour is looked up in the list as it was before the disconnect, because the
    // disconnected entry has since moved to the end. After 2 comes 3, which is still live. 3 was
    // last, so the selection moves back to 2.
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(2), before, {live(1), live(3), gone(2)}), numberedUUID(3));
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(3), before, {live(1), live(2), gone(3)}), numberedUUID(2));
    // With no live neighbour left, the selection stays on 2 as long as it is still listed. If 2
    // has vanished, or was unknown beforehand like 9, the first listed connection takes over, even
    // a disconnected one.
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(2), before, {gone(1), gone(2), gone(3)}), numberedUUID(2));
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(2), before, {gone(1), gone(3)}), numberedUUID(1));
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(9), before, {live(1)}), numberedUUID(1));
    EXPECT_EQ(L::selectionAfterDisconnecting(numberedUUID(2), before, {}), std::nullopt);
}

// A focus request has three outcomes: a connection to select with the flag set, no connection with
// the flag set, or the default value, which leaves the request open. Only a missing match has to
// wait for better data.
TEST(AgentConnectionsListPresentation, FocusWaitsForAFreshSettledList) {
    const std::vector<AgentConnection> list = {agentConnection(1, Kind::claude, Status::connected, paneProject)};
    EXPECT_EQ(L::focusDecision(std::nullopt, list, AvailabilityLoadState::loaded(), true, "en"), L::FocusDecision{});
    // A match counts at once, even while the list is loading and not yet fresh, because later data
    // is not needed to find it.
    EXPECT_EQ(L::focusDecision(paneProject, list, AvailabilityLoadState::loading(), false, "en"),
              (L::FocusDecision{numberedUUID(1), true}));
    // Without a match, both conditions must hold before the request is closed. Here the list is
    // fresh but still loading; in the next case it is loaded but not fresh. Closing early would
    // lose a connection that is about to arrive.
    EXPECT_EQ(L::focusDecision(paneOtherProject, list, AvailabilityLoadState::loading(), true, "en"),
              L::FocusDecision{});
    EXPECT_EQ(L::focusDecision(paneOtherProject, list, AvailabilityLoadState::loaded(), false, "en"),
              L::FocusDecision{});
    EXPECT_EQ(L::focusDecision(paneOtherProject, list, AvailabilityLoadState::loaded(), true, "en"),
              (L::FocusDecision{std::nullopt, true}));
    // A failed load also counts as settled, so the request ends instead of staying open after an
    // error.
    EXPECT_EQ(L::focusDecision(paneOtherProject, list, AvailabilityLoadState::failed("x"), true, "en"),
              (L::FocusDecision{std::nullopt, true}));
}

TEST(AgentConnectionsListPresentation, PaneStateTitlesAndEffects) {
    using PaneKind = AgentConnectionsPaneState::Kind;
    // A missing shared project outranks the load state: even a loaded list gives the quiet
    // explanation.
    EXPECT_EQ(L::paneState(false, AvailabilityLoadState::loaded()),
              (AgentConnectionsPaneState{PaneKind::quiet,
                                         "Connections belong to a shared project. Open one to connect an app."}));
    EXPECT_EQ(L::paneState(true, AvailabilityLoadState::unavailable("Not here")),
              (AgentConnectionsPaneState{PaneKind::quiet, "Not here"}));
    // The failure's own sentence is kept whole behind a fixed lead-in, whereas an unavailable
    // state shows its message unchanged.
    EXPECT_EQ(L::paneState(true, AvailabilityLoadState::failed("Can't reach Dovede right now. Your connections are "
                                                                "unchanged \u2014 try again.")),
              (AgentConnectionsPaneState{PaneKind::failed, "Couldn't load connections: Can't reach Dovede right now. "
                                                           "Your connections are unchanged \u2014 try again."}));
    // Idle already gives the list, so the pane needs no separate state for the time before the
    // first load.
    EXPECT_EQ(L::paneState(true, AvailabilityLoadState::idle()).kind, PaneKind::list);

    // The name sits between U+2068 and U+2069, which isolate its writing direction from the
    // surrounding sentence. Without a name there is no heading at all.
    EXPECT_EQ(L::heading(std::string("Launch")), "Apps that report to \u201C\u2068Launch\u2069\u201D");
    EXPECT_EQ(L::heading(std::nullopt), std::nullopt);
    const auto claude = agentConnection(1, Kind::claude, Status::connected, paneProject);
    // The fixture has no project name, so the fixed words "this project" stand in, without isolate
    // characters because they are not outside text.
    EXPECT_EQ(L::disconnectTitle(claude), "Disconnect Claude from \u201Cthis project\u201D?");
    EXPECT_EQ(L::disconnectTitle(std::nullopt), "Disconnect this connection?");
    // Both conditions are needed: the flag must allow disconnecting and the connection must not be
    // disconnected already.
    EXPECT_TRUE(L::canDisconnect(claude, true));
    EXPECT_FALSE(L::canDisconnect(claude, false));
    EXPECT_FALSE(L::canDisconnect(agentConnection(2, Kind::claude, Status::disconnected, paneProject), true));

    using EffectKind = AgentConnectionActionEffect::Kind;
    // Reconnecting and connecting again both lead into the connect flow, and the effect carries
    // the connection's project so the caller need not look it up. For a client of kind other,
    // reconnect has no effect.
    EXPECT_EQ(L::effect(AgentConnectionAction::reconnect, claude).kind, EffectKind::connect);
    EXPECT_EQ(L::effect(AgentConnectionAction::connectAgain, claude).projectID, paneProject);
    EXPECT_EQ(L::effect(AgentConnectionAction::checkStatus, claude).kind, EffectKind::refresh);
    EXPECT_EQ(L::effect(AgentConnectionAction::reconnect, agentConnection(3, Kind::other, Status::reconnectRequired,
                                                                          paneProject))
                  .kind,
              EffectKind::none);
}

// The label depends on the client kind: Codex gets a setup prompt, Claude a URL. When the first
// flag is false, the hint gives the reason instead of describing what would be copied.
TEST(AgentConnectionsListPresentation, CopyButton) {
    const auto codex = agentConnection(1, Kind::codex, Status::connected, paneProject);
    const auto claude = agentConnection(2, Kind::claude, Status::connected, paneProject);
    EXPECT_EQ(L::copyButton(codex, true, true, true),
              (AgentConnectionCopyButton{"Copied", true, "Copies the prompt to paste into Codex.", true}));
    EXPECT_EQ(L::copyButton(claude, true, false, false),
              (AgentConnectionCopyButton{"Copy URL", false, "Copies this project's Dovede URL.", false}));
    EXPECT_EQ(L::copyButton(codex, false, true, false),
              (AgentConnectionCopyButton{"Copy Setup Prompt", false, "This project isn't on this computer.", true}));
}

TEST(AgentConnectionsListPresentation, DetailAndCapabilities) {
    auto connection = agentConnection(1, Kind::chatgpt, Status::awaitingVerification, paneProject);
    // The spaces around the second scope are deliberate: the capabilities sentence below must
    // still recognise it.
    connection.scopes = {"dovede.read", " dovede.report "};
    const Instant now = Instant::fromReferenceSeconds(800'000'000 + 86'400 * 3);
    const auto detail = L::detail(connection, now, "en_US", TimeZone::utc());
    EXPECT_EQ(detail.appTitle, "ChatGPT");
    EXPECT_EQ(detail.projectName, "an unnamed project");
    EXPECT_EQ(detail.status, "Waiting for its first request");
    EXPECT_EQ(detail.tone, AgentConnectionDetail::Tone::attention);
    EXPECT_EQ(detail.lastUsed, "Not yet");
    EXPECT_EQ(detail.connectedOn, connection.createdAt);
    // The connected date is a calendar date in the given locale and time zone, not a relative
    // time, so the test fixes both to en_US and UTC.
    EXPECT_EQ(detail.connected, "May 9, 2026");
    EXPECT_EQ(detail.capabilities, "Read and report on tasks");
    EXPECT_EQ(detail.action, AgentConnectionAction::checkStatus);
    EXPECT_TRUE(detail.canDisconnect);

    // Scopes are trimmed, and the "dovede." prefix is optional. Known ones form one sentence;
    // unknown ones follow after "other:" in alphabetical order, so zeta and dovede.alpha give
    // "alpha, zeta". Blank entries count as absent. With no known scope, "Other" opens the
    // sentence and takes a capital.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"dovede.read", "dovede.create", "dovede.report", "dovede.complete"},
         "Read, create, report on and complete tasks"},
        {{"report"}, "Report on tasks"},
        {{"  read\t"}, "Read tasks"},
        {{"read", "zeta", "dovede.alpha"}, "Read tasks; other: alpha, zeta"},
        {{}, "Nothing yet"},
        {{" ", "\t"}, "Nothing yet"},
        {{"dovede.admin"}, "Other: admin"},
    };
    for (const auto& [scopes, sentence] : cases) {
        SCOPED_TRACE(sentence);
        EXPECT_EQ(L::capabilities(scopes), sentence);
    }
    auto reused = agentConnection(2, Kind::claude, Status::reconnectRequired, paneProject);
    // This reason replaces the usual wording for a connection that must reconnect.
    reused.revokedReason = "reuse_detected";
    EXPECT_EQ(L::status(reused), "Signed out for safety");
    EXPECT_EQ(L::listed({"a", "b", "c"}), "a, b and c");
    EXPECT_EQ(L::listed({}), "");
}

TEST(AgentReportingRow, RowsAndControls) {
    using Trailing = AgentReportingRow::Trailing;
    const std::vector<AgentConnection> connections = {
        agentConnection(1, Kind::claude, Status::connected, paneProject),
        agentConnection(2, Kind::claude, Status::awaitingVerification, paneProject),
        agentConnection(3, Kind::other, Status::connected, paneProject),
        agentConnection(4, Kind::codex, Status::connected, paneProject),
        agentConnection(5, Kind::chatgpt, Status::reconnectRequired, paneProject),
        agentConnection(6, Kind::chatgpt, Status::connected, paneOtherProject),
    };
    namespace F = AgentReportingRowFactory;
    // Kinds are named once each, so the two Claude entries give one "Claude"; awaiting
    // verification counts as connected. The other kind comes last as "another app", although it
    // precedes Codex in the input. ChatGPT is missing because 5 needs reconnecting and 6 belongs
    // to the other project.
    EXPECT_EQ(F::connectedLine(paneProject, connections), "Claude, Codex and another app are connected.");
    EXPECT_EQ(F::connectedLine(paneOtherProject, connections), "ChatGPT is connected.");
    EXPECT_EQ(F::connectedLine(paneProject, {connections[2]}), "Another app is connected.");
    EXPECT_EQ(F::connectedLine(paneProject, {connections[4]}), "No app connected yet.");

    // An absent state means the answer is still pending and gives the checking row. The unknown
    // state means the check ended without an answer and gets its own sentence.
    EXPECT_EQ(F::make(std::nullopt, paneProject, connections, true),
              (AgentReportingRow{Trailing::checking, "Checking\u2026", true}));
    EXPECT_EQ(F::make(AgentReportingState::unknown(), paneProject, {}, false).detail, "Couldn't check.");
    const auto on = F::make(AgentReportingState::on(), paneOtherProject, connections, false);
    EXPECT_FALSE(on.managesConnections());
    EXPECT_EQ(on.footnote(), "Agent reporting can't be turned off once it's on.");
    EXPECT_TRUE(F::make(AgentReportingState::on(), paneProject, connections, true).managesConnections());
    const auto turnOn = F::make(AgentReportingState::off(AgentReportingOff::canTurnOn), paneProject, {}, true);
    EXPECT_TRUE(turnOn.showsTurnOnError());
    EXPECT_EQ(F::make(AgentReportingState::off(AgentReportingOff::yondelBound), paneProject, {}, true).detail,
              "This project feeds Yondel, so it can't be turned on here.");

    using Control = AgentReportingControl;
    // The title shows whether turning on is in progress, while the label for assistive technology
    // stays the same. The button is enabled only when nothing is in progress and the last flag
    // permits it.
    EXPECT_EQ(F::control(turnOn, "Launch", true, true),
              (Control{Control::Kind::turnOn, "Turning On\u2026", "Turn on agent reporting for Launch", false}));
    EXPECT_EQ(F::control(turnOn, "Launch", false, false),
              (Control{Control::Kind::turnOn, "Turn On\u2026", "Turn on agent reporting for Launch", false}));
    EXPECT_TRUE(F::control(turnOn, "Launch", false, true).isEnabled);
    const auto retry = F::make(AgentReportingState::unknown(), paneProject, {}, false);
    // The project name goes into the label untrimmed, which is why the expected text has two
    // spaces on each side of Launch.
    EXPECT_EQ(F::control(retry, " Launch ", false, true).accessibilityLabel, "Check agent reporting for  Launch  again");
}

}  // namespace agent_connections_list_presentation_tests
}  // namespace dovede
