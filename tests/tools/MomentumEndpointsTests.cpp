/*
 * Starts an in-process development server for the test, talks to it through the application's
 * client over curl, and checks what two members, then three, and an outsider get back. Accounts
 * are made by the server harness's own caller, and their tokens go with each client call to say
 * who is asking. Each client call returns a task that is driven to its end on a shared manual
 * queue, so the steps run strictly one after another. Their order matters: each later answer
 * depends on the members and events stored before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/TaskRunning.hpp"

// The development server's momentum answer over real HTTP, read by the application's
// client: computed from the project's own events, for members only, with the team views
// withheld while the project has too few members.
namespace dovede {
namespace momentum_endpoints_tests {

using Error = SharedWorkspaceAPIError;
using testing::runToEnd;

struct Account {
    std::string token;
};

struct Wire {
    // Members are built in this order because the client's initializer uses the server's address,
    // the executor and the queue; they are also destroyed after the client. The empty sleeper
    // makes any wait the server takes through it return at once.
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        options.sleeper = [](std::chrono::milliseconds) {};
    }};
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    SharedWorkspaceAPIClient client{server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue};

    Account account(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return {signedUp.body["access_token"]};
    }
    // Drives the task on the same queue the client was given. An empty result means the task never
    // finished and throws; a refusal by the server is a finished result and comes back as the
    // expected's error for the caller to check.
    template <typename T>
    T run(Task<T> task) {
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the call did not finish");
        return std::move(*result);
    }
};

WorkspaceCommandID commandID() { return WorkspaceCommandID("command." + UUID::random().lowercaseString()); }

// Gives 200 for any success, whatever the exact status was, and -1 for an error that did not come
// as a server answer, so a failed connection cannot pass for a 404.
template <typename T>
std::int64_t serverStatus(const std::expected<T, Error>& result) {
    if (result) return 200;
    const auto* server = std::get_if<Error::Server>(&result.error().value);
    return server ? server->statusCode : -1;
}

TEST(MomentumEndpoints, MembersReadTheirProjectsMomentumAndSmallTeamsAreWithheld) {
    Wire wire;
    const auto ann = wire.account("ann@example.com");
    const auto bo = wire.account("bo@example.com");
    const auto cy = wire.account("cy@example.com");
    auto created = wire.run(wire.client.createWorkspace({"Launch", ProjectBoardMode::personal, UUID::random(), std::nullopt},
                                                        ann.token));
    ASSERT_TRUE(created);
    const UUID W = created->id;
    const UUID P = created->projects[0].id;
    const auto invite = wire.run(wire.client.createInvite(W, "bo@example.com", ann.token));
    ASSERT_TRUE(invite);
    ASSERT_TRUE(wire.run(wire.client.acceptInvite(invite->id, bo.token)));
    const auto listed = wire.run(wire.client.listWorkspaces(bo.token));
    ASSERT_TRUE(listed);
    PersonID bosPerson;
    for (const auto& workspace : *listed) {
        for (const auto& member : workspace.members) {
            if (member.email == "bo@example.com") bosPerson = member.personID;
        }
    }
    // Bo's person ID is found by email in the listing Bo reads after joining. Without a match the
    // later holder checks would compare against a blank ID.
    ASSERT_FALSE(bosPerson.rawValue.empty());

    // Bo holds the review of the one task (the server adds her person with it: another
    // member may not write it).
    std::int64_t sequence = 0;
    // Each append sends the last known sequence and then stores the one the server returns, so the
    // commands must go through here in order. It throws because gtest's ASSERT macros cannot be
    // used in a lambda that returns a value.
    const auto append = [&](WorkspaceCommand command) {
        const auto appended = wire.run(wire.client.appendCommand(W, P, sequence, std::move(command), ann.token));
        if (!appended) throw std::runtime_error("append refused");
        sequence = appended->latestSequence;
        return *appended;
    };
    const auto task = append(WorkspaceCommand::CreateWorkItem{commandID(), "Launch plan", "", WorkStatus::inMotion, ""});
    // The command carries no task ID, so it is read from the event the server answers with;
    // std::get throws if the first event is of another kind.
    const auto itemID = std::get<WorkspaceEvent::WorkItemCreated>(task.events.front().payload.value).item.id;
    append(WorkspaceCommand::UpdateBlocker{commandID(), itemID, BlockerKind::review, "Needs a read", bosPerson});

    const auto annSees = wire.run(wire.client.worldModelMomentum(W, P, std::nullopt, ann.token));
    ASSERT_TRUE(annSees);
    // A UUID in text form is 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(annSees->projectID.size(), 36u);
    ASSERT_EQ(annSees->tasksBlockingYou.size(), 1u);
    EXPECT_EQ(annSees->tasksBlockingYou[0].workItemID, itemID);
    EXPECT_EQ(annSees->tasksBlockingYou[0].blockerKind, "review");
    EXPECT_EQ(annSees->tasksBlockingYou[0].ownerPersonID, bosPerson);
    EXPECT_EQ(annSees->tasksBlockingYou[0].reasonCodes, std::vector<std::string>{"review_queue"});
    EXPECT_TRUE(annSees->tasksYoureBlocking.empty());
    // Two members are too few for the team's views.
    EXPECT_TRUE(annSees->teamMembers.empty());
    EXPECT_FALSE(annSees->teamSummary.has_value());
    for (const char* view : {"team_pressure_view", "team_summary_view"}) {
        const auto& status = annSees->privacy.at(view);
        EXPECT_TRUE(status.suppressed) << view;
        EXPECT_EQ(status.reasons, std::vector<std::string>{"cohort_below_k"});
    }
    EXPECT_FALSE(annSees->privacy.at("self_or_task_view").suppressed);

    // Bo holds the blocker: for Bo it is a task Bo is blocking.
    const auto boSees = wire.run(wire.client.worldModelMomentum(W, P, std::nullopt, bo.token));
    ASSERT_TRUE(boSees);
    EXPECT_TRUE(boSees->tasksBlockingYou.empty());
    ASSERT_EQ(boSees->tasksYoureBlocking.size(), 1u);

    // Somebody who is not a member is told nothing about the workspace.
    EXPECT_EQ(serverStatus(wire.run(wire.client.worldModelMomentum(W, P, std::nullopt, cy.token))), 404);
    EXPECT_EQ(serverStatus(wire.run(wire.client.worldModelMomentum(W, UUID::random(), std::nullopt, ann.token))), 404);

    // A third member opens the team's views.
    const auto third = wire.run(wire.client.createInvite(W, "cy@example.com", ann.token));
    ASSERT_TRUE(third);
    ASSERT_TRUE(wire.run(wire.client.acceptInvite(third->id, cy.token)));
    const auto team = wire.run(wire.client.worldModelMomentum(W, P, std::nullopt, cy.token));
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamMembers.size(), 3u);
    ASSERT_TRUE(team->teamSummary.has_value());
    // The one review blocker held by Bo gives the bucket "1", now that Ann, Bo and Cy make three
    // members.
    EXPECT_EQ(team->teamSummary->activeBlockerCountBucket, "1");
    for (const auto& [view, status] : team->privacy) EXPECT_FALSE(status.suppressed) << view;
}

}  // namespace momentum_endpoints_tests
}  // namespace dovede
