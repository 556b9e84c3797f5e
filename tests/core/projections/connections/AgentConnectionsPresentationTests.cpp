/*
 * Checks the wording and filtering shared by views of agent connections, and the step that turns
 * an enablement answer into a reporting state. Most tests are tables: each row holds an input with
 * its expected text, action or state, and a trace names the failing row. Times are computed from a
 * fixed instant instead of the clock, which makes the thresholds exact. The last test follows an
 * enablement through its state and reason to the sentences and offers that depend on that reason.
 */
#include <gtest/gtest.h>

#include "core/models/connections/AgentEnablement.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "support/AgentConnectionFixtures.hpp"

namespace dovede {
namespace agent_connections_presentation_tests {

using testing::agentConnection;
using testing::numberedUUID;
using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;
namespace P = AgentConnectionsPresentation;

const UUID presentationProject = numberedUUID(100);
const UUID presentationOtherProject = numberedUUID(200);

TEST(AgentConnectionsPresentation, RelativeTimesAtEachThreshold) {
    const Instant now = Instant::fromReferenceSeconds(900'000'000);
    // Each pair of neighbouring values straddles a limit. Units are cut, not rounded: 3,599
    // seconds are 59.98 minutes and read "59 min ago". "Yesterday" means 24 to just under 48 hours
    // elapsed, not the previous calendar day. The negative value is a time in the future, as with
    // clocks that disagree, and reads "just now".
    const std::pair<double, const char*> cases[] = {
        {89, "just now"},       {-600, "just now"},     {90, "1 min ago"},       {3'599, "59 min ago"},
        {3'600, "1 h ago"},     {86'399, "23 h ago"},   {86'400, "yesterday"},   {172'799, "yesterday"},
        {172'800, "2 days ago"}, {30 * 86'400, "30 days ago"},
    };
    for (const auto& [ago, text] : cases) {
        SCOPED_TRACE(ago);
        // Subtracting the age puts the event before now, so -600 lands ten minutes after it.
        EXPECT_EQ(P::relative(now.addingSeconds(-ago), now), text);
    }
}

TEST(AgentConnectionsPresentation, StatusLinesActionsAndTitles) {
    const Instant now = Instant::fromReferenceSeconds(900'000'000);
    auto connection = agentConnection(1, Kind::claude, Status::connected, presentationProject);
    // A connection that was never used gets the bare status. Once a last use is set, its relative
    // time is appended: 300 seconds give "5 min ago".
    EXPECT_EQ(P::statusLine(connection, now), "Connected");
    connection.lastUsedAt = now.addingSeconds(-300);
    EXPECT_EQ(P::statusLine(connection, now), "Connected \u00B7 last used 5 min ago");

    struct Case {
        Status status;
        std::optional<std::string> reason;
        const char* line;
        AgentConnectionAction action;
    };
    // The revocation reason is compared exactly: "reuse_detected" changes the line, while
    // "Reuse_Detected" falls back to the general text about disuse. The action depends on the
    // status alone, so all three rows lead to reconnect. Statuses the user cannot resolve from
    // here give no action.
    const Case cases[] = {
        {Status::awaitingVerification, {}, "Approved \u2014 waiting for the app's first request",
         AgentConnectionAction::checkStatus},
        {Status::reconnectRequired, "reuse_detected", "Signed out for safety \u2014 reconnect from the app",
         AgentConnectionAction::reconnect},
        {Status::reconnectRequired, "Reuse_Detected", "Reconnect required \u2014 it was unused for too long",
         AgentConnectionAction::reconnect},
        {Status::reconnectRequired, {}, "Reconnect required \u2014 it was unused for too long",
         AgentConnectionAction::reconnect},
        {Status::projectAccessRemoved, {},
         "No access to this project any more \u2014 ask its owner, or turn agents back on",
         AgentConnectionAction::none},
        {Status::disconnected, {}, "Disconnected", AgentConnectionAction::connectAgain},
        {Status::unknown, {}, "Status unavailable", AgentConnectionAction::none},
        {Status::connected, {}, "Connected", AgentConnectionAction::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto described = agentConnection(2, Kind::codex, c.status, presentationProject);
        // The reason is set on every row, including the empty ones, so no row relies on the
        // fixture's default.
        described.revokedReason = c.reason;
        EXPECT_EQ(P::statusLine(described, now), c.line);
        EXPECT_EQ(P::action(described), c.action);
    }
    // An action of none has no title, so a caller can leave out the button by testing the
    // optional. The unqualified title takes an action, while P::title takes a client kind.
    EXPECT_EQ(title(AgentConnectionAction::none), std::nullopt);
    EXPECT_EQ(title(AgentConnectionAction::connectAgain), "Connect again");
    EXPECT_EQ(P::title(Kind::other), "Other apps");
    EXPECT_EQ(P::title(Kind::chatgpt), "ChatGPT");
}

TEST(AgentConnectionsPresentation, SummaryCountsReconnectionsFirst) {
    // Builds a list with consecutive identifiers from statuses alone, since kind and project are
    // the same throughout.
    const auto of = [](std::initializer_list<Status> statuses) {
        std::vector<AgentConnection> list;
        int id = 0;
        for (Status status : statuses) list.push_back(agentConnection(++id, Kind::claude, status, presentationProject));
        return P::summary(list);
    };
    // One connection that needs attention outranks three working ones. The count appears only from
    // two upwards, so a single one reads "Needs reconnecting".
    EXPECT_EQ(of({Status::reconnectRequired, Status::connected, Status::connected, Status::connected}),
              "Needs reconnecting");
    EXPECT_EQ(of({Status::reconnectRequired, Status::reconnectRequired}), "2 need reconnecting");
    EXPECT_EQ(of({}), "Not connected");
    // Disconnected, unknown and access-removed connections do not count. Awaiting verification
    // does, so the last case adds up to three.
    EXPECT_EQ(of({Status::disconnected, Status::unknown, Status::projectAccessRemoved}), "Not connected");
    EXPECT_EQ(of({Status::awaitingVerification}), "Connected");
    EXPECT_EQ(of({Status::connected, Status::awaitingVerification, Status::connected}), "3 connections");
}

// The known identifiers are those from before the user started connecting, so whatever matches
// outside them is the new arrival. Every entry before 5 fails exactly one condition, which tests
// each condition separately.
TEST(AgentConnectionsPresentation, NewConnectionIsTheFirstLiveMatchOutsideTheKnownOnes) {
    const std::vector<AgentConnection> list = {
        agentConnection(1, Kind::claude, Status::connected, presentationProject),             // excluded
        agentConnection(2, Kind::codex, Status::connected, presentationProject),              // another kind
        agentConnection(3, Kind::claude, Status::connected, presentationOtherProject),        // another project
        agentConnection(4, Kind::claude, Status::disconnected, presentationProject),          // disconnected
        agentConnection(5, Kind::claude, Status::awaitingVerification, presentationProject),  // the match
        agentConnection(6, Kind::claude, Status::connected, presentationProject),
    };
    // 6 would match as well and is already connected, but list order decides, so 5 is returned
    // although it still awaits verification.
    const auto found = P::newConnection(list, Kind::claude, presentationProject, {numberedUUID(1)});
    // Stops the test here if nothing was found, because the next line dereferences the optional.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, numberedUUID(5));
    EXPECT_FALSE(P::newConnection(list, Kind::chatgpt, presentationProject, {}));
}

// 3 is the newest but of another kind, so it drops out. 1 and 4 share the time 10 and keep their
// input order behind 2.
TEST(AgentConnectionsPresentation, ConnectionsOfAKindNewestFirstKeepingTies) {
    const std::vector<AgentConnection> list = {
        agentConnection(1, Kind::claude, Status::connected, presentationProject, 10),
        agentConnection(2, Kind::claude, Status::connected, presentationProject, 20),
        agentConnection(3, Kind::codex, Status::connected, presentationProject, 30),
        agentConnection(4, Kind::claude, Status::connected, presentationProject, 10),
    };
    std::vector<UUID> ids;
    for (const auto& connection : P::connections(list, Kind::claude)) ids.push_back(connection.id);
    EXPECT_EQ(ids, (std::vector<UUID>{numberedUUID(2), numberedUUID(1), numberedUUID(4)}));
}

TEST(AgentReportingState, FromEnablement) {
    using Off = AgentReportingOff;
    // The state and the reason are checked separately because the reason is defined even when
    // reporting is on, where the state itself carries none.
    struct Case {
        AgentEnablement enablement;
        AgentReportingState state;
        Off reason;
    };
    // The checks have a fixed precedence. If the first flag is set, the state is on whatever
    // follows; otherwise the second flag gives canTurnOn, even beside "not_owner". Only when both
    // are false does the code count. It must match exactly, so "Not_Owner", the unlisted "paused"
    // and a missing code all become unavailable.
    const Case cases[] = {
        {{true, false, std::nullopt}, AgentReportingState::on(), Off::unavailable},
        {{true, true, "not_owner"}, AgentReportingState::on(), Off::unavailable},
        {{false, true, "not_owner"}, AgentReportingState::off(Off::canTurnOn), Off::canTurnOn},
        {{false, false, std::nullopt}, AgentReportingState::off(Off::unavailable), Off::unavailable},
        {{false, false, "Not_Owner"}, AgentReportingState::off(Off::unavailable), Off::unavailable},
        {{false, false, "not_owner"}, AgentReportingState::off(Off::notOwner), Off::notOwner},
        {{false, false, "has_history"}, AgentReportingState::off(Off::hasHistory), Off::hasHistory},
        {{false, false, "yondel_bound"}, AgentReportingState::off(Off::yondelBound), Off::yondelBound},
        {{false, false, "paused"}, AgentReportingState::off(Off::unavailable), Off::unavailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enablement.reasonCode.value_or("none"));
        EXPECT_EQ(AgentReportingState::of(c.enablement), c.state);
        EXPECT_EQ(AgentReportingState::reasonOf(c.enablement), c.reason);
    }
    // A project bound in this way cannot be turned on, so the way forward offered is a new project
    // instead.
    EXPECT_TRUE(AgentReportingOffText::offersNewProject(Off::yondelBound));
    EXPECT_FALSE(AgentReportingOffText::offersTurnOn(Off::yondelBound));
    EXPECT_TRUE(AgentReportingOffText::offersTurnOn(Off::canTurnOn));
    // The reason sentences are the copy's lines.
    EXPECT_EQ(AgentReportingOffText::message(Off::notOwner), AgentConnectionsCopy::notOwnerLine);
    // Comparing with the constants rather than literal text lets the wording change in one place
    // without touching this test.
    EXPECT_EQ(AgentReportingOffText::message(Off::unavailable), AgentConnectionsCopy::agentsOffLine);
    EXPECT_EQ(AgentReportingOffText::message(Off::canTurnOn), AgentConnectionsCopy::turnOnExplanation);
}

}  // namespace agent_connections_presentation_tests
}  // namespace dovede
