/*
 * Builds a small project on a server inside the test process, then sends commands through the
 * client and compares the answers and the stored log with what should have happened. A fresh
 * Project signs up, creates a personal workspace and appends a work item, an assumption and a
 * blocker, and the tests then work on those ids. Nothing about the board is cached: the event log
 * is listed again for each look, so the tests see what the server stored and not what the client
 * believes. The order that matters is to take the basis first, let something else be appended, and
 * send the decision last.
 */
#include <gtest/gtest.h>

#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/TaskRunning.hpp"

// The append's conditional form, against the development server over HTTP with the
// application's workspace client: a decision names what it was made on, and the server takes
// it only while the project still shows that; a command it took already is answered as
// taken, whatever base it names.
namespace dovede {
namespace decision_basis_server_tests {

using Error = SharedWorkspaceAPIError;
using Command = WorkspaceCommand;
using Json = nlohmann::json;
using testing::runToEnd;

// Each call gives a different id, so two commands built alike still count as two. To send one
// command twice, a test has to keep the built object.
WorkspaceCommandID newCommandID() { return WorkspaceCommandID("command." + UUID::random().lowercaseString()); }

// Ann's project: a task waiting on a review, and an assumption on it.
struct Project {
    testing::InProcessDevServer server;
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    // Declared after the server, queue and executor because its initialiser uses all three, and
    // members are constructed in declaration order.
    SharedWorkspaceAPIClient client{server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue};
    std::string token;
    // Random only until the constructor overwrites both ids with the ones the server returned; the
    // "missing" ids below are placeholders in the same way.
    UUID W = UUID::random();
    UUID P = UUID::random();
    WorkItemID poster{"missing"};
    AssumptionID printer{"missing"};

    // Setup failures throw because GoogleTest's fatal assertions return from the function and so
    // can't be used in a constructor. The steps depend on each other: the token is needed to
    // create the workspace, and its ids are needed by the first append.
    Project() {
        const auto signedUp = server.caller.signup("ann@example.com");
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        token = signedUp.body["access_token"];
        const auto created =
            run(client.createWorkspace({"Poster", ProjectBoardMode::personal, UUID::random(), std::nullopt}, token));
        if (!created) throw std::runtime_error("create failed");
        W = created->id;
        P = created->projects[0].id;
        EXPECT_TRUE(append(Command::CreateWorkItem{newCommandID(), "Print the poster", "", WorkStatus::backlog, ""}));
        // The id is read back from the replayed board. The constructor has created one work item
        // so far, so the first entry is the poster; the assumption below names it and must come
        // after.
        poster = board().workItems.begin()->first;
        EXPECT_TRUE(append(Command::CreateAssumption{newCommandID(), "The printer keeps Friday", "", std::nullopt,
                                                     {poster}, std::nullopt, {}, std::nullopt}));
        printer = board().assumptions.begin()->first;
        // Gives the poster a blocker, so that later decisions have something to clear or reword.
        EXPECT_TRUE(append(Command::UpdateBlocker{newCommandID(), poster, BlockerKind::dependency, "Review needed",
                                                  std::nullopt}));
    }

    template <typename T>
    T run(Task<T> task) {
        // Two kinds of failure are kept apart: a task that never finished throws here, while an
        // error the server answered stays inside the returned value for the caller to check.
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the call did not finish");
        return std::move(*result);
    }
    std::vector<SharedWorkspaceEventEnvelope> events() {
        // Starts after sequence 0, so the whole log comes back and board() can replay it from the
        // beginning.
        auto listed = run(client.listEvents(W, P, 0, token));
        if (!listed) throw std::runtime_error("listing failed");
        return *listed;
    }
    std::int64_t latest() {
        const auto all = events();
        // An empty log gives 0, the base that the first append of a new project is sent with.
        return all.empty() ? 0 : all.back().serverSequence;
    }
    WorkspaceSnapshot board() {
        std::vector<WorkspaceEvent> payloads;
        for (const auto& envelope : events()) payloads.push_back(envelope.payload);
        return WorkspaceReducer::replay(std::move(payloads));
    }
    // With no base given, the log's latest sequence is read just before sending, so the append
    // isn't refused merely for being behind. An explicit base is how a test sends an old one;
    // latest() is still evaluated then, as an argument of value_or, and its result is ignored.
    std::expected<SharedCommandAppendResponse, Error> append(Command command,
                                                                std::optional<DecisionBasis> basis = std::nullopt,
                                                                std::optional<std::int64_t> base = std::nullopt) {
        return run(client.appendCommand(W, P, base.value_or(latest()), std::move(command), std::move(basis),
                                        ProjectBoardMode::personal, token));
    }
    // What `command` decides, as the project shows it now.
    std::optional<DecisionBasis> basisNow(const Command& command) {
        // Some commands may have no basis, so the result can be empty. The board and the sequence
        // come from two separate listings, which agree because nothing else writes to the project
        // between them.
        auto basis = StaleDecisionCheck::basisOf(command, board());
        if (basis) basis->seenThrough = latest();
        return basis;
    }
};

struct Row {
    const char* name;
    // What reached the server after the decision's maker read the project; none for nothing.
    std::function<std::optional<Command>(const Project&)> meanwhile;
    // A function and not a finished command, because the ids it needs exist only once the row's
    // own Project has been set up.
    std::function<Command(const Project&)> decision;
    // The act the refusal names; none when the decision is taken.
    std::optional<std::string> overtakenBy;
    // An older client's append: no basis at all.
    bool withoutBasis = false;
};

Command confirm(const Project& p) {
    return Command::ResolveAssumption{newCommandID(), p.printer, std::nullopt, AssumptionResolutionOutcome::kept, "Forty"};
}
Command reject(const Project& p) {
    return Command::ChallengeAssumption{newCommandID(), p.printer, ChallengeType::hard, std::nullopt, "Only thirty"};
}
// Keeps the blocker kind used in setup, so that only the reason differs.
Command words(const Project& p, const std::string& reason) {
    return Command::UpdateBlocker{newCommandID(), p.poster, BlockerKind::dependency, reason, std::nullopt};
}

TEST(DecisionBasisServer, ADecisionIsTakenOnlyWhileTheProjectShowsWhatItWasMadeOn) {
    const std::vector<Row> rows = {
        {"a confirm, nothing changed", [](const Project&) { return std::nullopt; }, confirm, std::nullopt},
        {"a confirm after a comment",
         [](const Project& p) -> std::optional<Command> {
             return Command::CommentOnAssumption{newCommandID(), p.printer, std::nullopt, "Counting"};
         },
         confirm, std::nullopt},
        {"a confirm after a rejection", [](const Project& p) -> std::optional<Command> { return reject(p); }, confirm,
         "challenged"},
        {"a rejection after a confirm", [](const Project& p) -> std::optional<Command> { return confirm(p); }, reject,
         "resolved"},
        {"a clear after the blocker's words changed",
         [](const Project& p) -> std::optional<Command> { return words(p, "Review needed by Friday"); },
         [](const Project& p) -> Command { return Command::ClearBlocker{newCommandID(), p.poster}; }, "changedBlocker"},
        {"words after the blocker was cleared",
         [](const Project& p) -> std::optional<Command> { return Command::ClearBlocker{newCommandID(), p.poster}; },
         [](const Project& p) { return words(p, "Review needed by noon"); }, "clearedBlocker"},
        {"words after other words", [](const Project& p) -> std::optional<Command> { return words(p, "Review, soon"); },
         [](const Project& p) { return words(p, "Review needed by noon"); }, std::nullopt},
        // An older client names no basis: its decision is judged on the project as it stands,
        // as it always was.
        {"an older client's confirm after a rejection",
         [](const Project& p) -> std::optional<Command> { return reject(p); }, confirm, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new project per row, so that one row's changes can't reach the next.
        Project project;
        const Command decision = row.decision(project);
        // Must be taken before the change below. After "a confirm after a rejection" has run its
        // rejection, for example, this basis still describes the assumption as unchallenged.
        const std::optional<DecisionBasis> basis = project.basisNow(decision);
        ASSERT_TRUE(basis.has_value());
        if (const auto change = row.meanwhile(project)) {
            ASSERT_TRUE(project.append(*change));
        }
        // Read after the change, so the comparison at the end can differ only by what the refused
        // decision stored.
        const WorkspaceSnapshot before = project.board();

        // No base is passed, so the append names the sequence that already includes the change. A
        // refusal then comes from the outdated basis and not from a stale sequence.
        const auto answer = project.append(decision, row.withoutBasis ? std::nullopt : basis);
        if (!row.overtakenBy) {
            // The error is read only when the expectation fails, since GoogleTest evaluates the
            // streamed message only then.
            EXPECT_TRUE(answer.has_value()) << answer.error().errorDescription().value_or("");
            continue;
        }
        ASSERT_FALSE(answer.has_value());
        const auto* overtaken = std::get_if<Error::DecisionOvertaken>(&answer.error().value);
        ASSERT_NE(overtaken, nullptr) << answer.error().errorDescription().value_or("");
        EXPECT_EQ(overtaken->act, *row.overtakenBy);
        EXPECT_TRUE(overtaken->commandID.has_value());
        // Nothing of it was stored: a cleared blocker stays cleared.
        EXPECT_EQ(project.board(), before);
    }
}

TEST(DecisionBasisServer, ABasisThatIsNotOfTheCommandOrDoesNotReadIsRefusedAsInvalid) {
    Project project;
    // This confirm serves just to derive a basis; the one sent below is built anew with its own
    // id.
    const auto onAssumption = project.basisNow(confirm(project));
    ASSERT_TRUE(onAssumption);
    const auto onBlocker = project.basisNow(Command::ClearBlocker{newCommandID(), project.poster});
    ASSERT_TRUE(onBlocker);
    struct Case {
        const char* name;
        Command command;
        DecisionBasis basis;
    };
    // The cases can share one project because a refused command leaves it as it was. The comment
    // is refused for carrying a basis at all: the same kind of comment without one is accepted in
    // the test above.
    const std::vector<Case> cases = {
        {"a clear named with the assumption's basis", Command::ClearBlocker{newCommandID(), project.poster}, *onAssumption},
        {"a confirm named with the blocker's basis", confirm(project), *onBlocker},
        {"a comment, which decides nothing",
         Command::CommentOnAssumption{newCommandID(), project.printer, std::nullopt, "Counting"}, *onAssumption},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto answer = project.append(each.command, each.basis);
        ASSERT_FALSE(answer.has_value());
        EXPECT_TRUE(answer.error().is<Error::CommandInvalid>()) << answer.error().errorDescription().value_or("");
    }
    // A basis that does not read.
    const std::string path = "/api/v1/workspaces/" + project.W.lowercaseString() + "/projects/" +
                             project.P.lowercaseString() + "/events";
    // Written as raw JSON and posted without the client, so that the basis can hold an assumption
    // id and nothing else.
    const Json body = {{"base_sequence", project.latest()},
                       {"command", json::Codec<WorkspaceCommand>::encode(confirm(project))},
                       {"producer_contract", "dovede.lifecycle.v2"},
                       {"basis", {{"assumption", {{"id", project.printer.rawValue}}}}}};
    const auto refused = project.server.caller.call("POST", path, body, project.token);
    EXPECT_EQ(refused.status, 422) << refused.text;
    // Covers the confirm in the cases above as well as this one: had either been stored, the
    // assumption would no longer be operating.
    EXPECT_EQ(project.board().assumptions.at(project.printer).state, AssumptionState::operating());
}

// The answer of a confirm was lost; the client sends the very same command again, at the
// base it had. The server answers it as taken and stores nothing more; the same id with
// another request is still refused as stale.
TEST(DecisionBasisServer, ACommandSentAgainAfterItWasTakenIsAnsweredAsTakenWhateverItsBase) {
    Project project;
    const Command decision = confirm(project);
    const auto basis = project.basisNow(decision);
    // Kept from before the confirm, so it is behind the log by the time it is used again below.
    const std::int64_t base = project.latest();
    ASSERT_TRUE(project.append(decision, basis, base));
    // Moves the log past the confirm, so the repeat is answered with a latest sequence that
    // includes this comment.
    ASSERT_TRUE(project.append(Command::CommentOnAssumption{newCommandID(), project.printer, std::nullopt, "Thanks"}));
    const std::int64_t latest = project.latest();

    const auto again = project.append(decision, basis, base);
    ASSERT_TRUE(again.has_value()) << again.error().errorDescription().value_or("");
    EXPECT_TRUE(again->events.empty());
    EXPECT_EQ(again->latestSequence, latest);
    // Counts by command id over the whole log: a repeat that was stored again would make it two.
    std::size_t stored = 0;
    for (const auto& envelope : project.events()) stored += envelope.commandID == decision.id() ? 1 : 0;
    EXPECT_EQ(stored, 1u);

    // A copy of the confirm that keeps its command id and changes the note from "Forty" to
    // "Forty-one". Matching the id alone is therefore not enough to be answered as taken, and the
    // old base then counts against it.
    auto reworded = *decision.getIf<Command::ResolveAssumption>();
    reworded.note = "Forty-one";
    const auto other = project.append(reworded, basis, base);
    ASSERT_FALSE(other.has_value());
    EXPECT_TRUE(other.error().isStaleSequence());
}

}  // namespace decision_basis_server_tests
}  // namespace dovede
