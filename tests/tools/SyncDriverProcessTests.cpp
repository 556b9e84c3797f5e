/*
 * Drives the command-line program through its standard streams and checks both its answers and
 * what it leaves on disk. One test covers the arguments only; the other signs up an account and
 * creates a shared workspace over HTTP, then passes one scripted session to runDriver and checks
 * the collected answers by position. The order of that session matters, because the project has to
 * show up as unbound before the bind line and as bound after it. The data folder outlives the
 * program, so the last checks read the saved cache straight from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/AgentReportProcess.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SyncDriverProcess.hpp"
#include "support/TaskRunning.hpp"
#include "support/TestedPrograms.hpp"

// The built dovede-sync program, run as a separate process against the development server
// running in this process: attach, authorise, reconcile, read, bind, read again.
namespace dovede {
namespace sync_driver_process_tests {

using Json = nlohmann::json;

// The answer at index n belongs to the line sent at index n. The exit status starts at -1, so a
// value that was never filled in cannot pass for the clean 0.
struct Finished {
    std::vector<Json> answers;
    std::string output;
    int exitStatus = -1;
};

// Runs the program with these lines on its standard input, one answer after another,
// then closes it and waits for the program to end.
Finished runDriver(const std::vector<std::string>& lines) {
    testing::SyncDriverProcess driver(testing::syncDriverProgram());
    Finished finished;
    // The next line goes out only once the previous one has been answered. Leave blank lines out
    // of a script: the protocol gives them no answer. An answer that is not JSON makes the parse
    // throw, which fails the test.
    for (const auto& line : lines) finished.answers.push_back(Json::parse(driver.answerLine(line)));
    finished.exitStatus = driver.finish();
    // Taken after the program has ended, so that anything it writes on its way out can be part of
    // the text searched for the token.
    finished.output = driver.transcript();
    return finished;
}

TEST(SyncDriverProcess, HelpListsTheCommandsAndAnUnknownArgumentIsRefusedWithIt) {
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        // Where the commands are listed.
        bool onStandardError;
    };
    // Help is accepted only as the sole argument. With "--help extra" the exit code is 2, and the
    // argument named in the refusal is the first one, "--help".
    const std::vector<Case> cases = {
        {{"--help"}, 0, false},
        {{"-h"}, 0, false},
        {{"--verbose"}, 2, true},
        {{"--help", "extra"}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " (" + std::to_string(c.arguments.size()) + " arguments)");
        const auto run = testing::runReporter(testing::syncDriverProgram(), c.arguments, "");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errorText;
        // The two references swap with the case: the command list is expected on one stream and
        // the other must stay empty. A refusal therefore puts nothing on standard output, where a
        // caller would read answers.
        const std::string& listed = c.onStandardError ? run.errorText : run.outputText;
        const std::string& other = c.onStandardError ? run.outputText : run.errorText;
        EXPECT_TRUE(listed.starts_with(c.onStandardError ? "dovede-sync: unknown argument \"" + c.arguments.front() + "\"."
                                                         : "usage: dovede-sync"))
            << listed;
        for (const char* command : {"attach dataFolder server", "authorise accessToken userID", "syncReconcile",
                                    "bind workspaceID serverProjectID localProjectID", "submit workspaceCommand"}) {
            EXPECT_NE(listed.find(command), std::string::npos) << command;
        }
        EXPECT_EQ(other, "");
    }
}

TEST(SyncDriverProcess, AttachesAuthorisesReconcilesAndBindsAgainstTheDevelopmentServer) {
    testing::InProcessDevServer server;
    const auto signedUp = server.caller.signup("ann@example.com");
    ASSERT_EQ(signedUp.status, 200) << signedUp.text;
    const std::string token = signedUp.body["access_token"];
    const std::string userID = signedUp.body["user"]["id"];

    // The workspace is made by the test's own client and not by the program, so the reconcile
    // below has something on the server that the empty data folder does not know yet.
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    SharedWorkspaceAPIClient client(server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue);
    const WorkspaceCreateRequest request{"Launch", ProjectBoardMode::collective, UUID::random(), std::nullopt};
    const auto created = testing::runToEnd(client.createWorkspace(request, token), queue);
    // Both layers are checked before the double dereference below: that there is a result, and
    // that the result holds a workspace.
    ASSERT_TRUE(created && *created);
    const SharedWorkspace workspace = **created;
    ASSERT_EQ(workspace.projects.size(), 1u);
    // The local ID is the server's project ID in lower case behind "shared.". The same string goes
    // into the bind line and is expected in the projections, the list and the saved cache.
    const std::string localID = "shared." + workspace.projects[0].id.lowercaseString();

    testing::ScratchFolder account;
    // The malformed line carries no ID but still takes up an answer, so the positions shift: IDs 1
    // to 4 are answered at index 0 to 3, the malformed line at 4, and IDs 5 to 7 at index 5 to 7.
    const auto finished = runDriver({
        Json{{"id", 1}, {"command", "attach"}, {"dataFolder", account.path().string()}, {"server", server.server->baseURL()}}
            .dump(),
        Json{{"id", 2}, {"command", "authorise"}, {"accessToken", token}, {"userID", userID}}.dump(),
        Json{{"id", 3}, {"command", "syncReconcile"}}.dump(),
        Json{{"id", 4}, {"command", "read"}}.dump(),
        "this line is not JSON",
        Json{{"id", 5},
             {"command", "bind"},
             {"workspaceID", workspace.id.lowercaseString()},
             {"serverProjectID", workspace.projects[0].id.lowercaseString()},
             {"localProjectID", localID}}
            .dump(),
        Json{{"id", 6}, {"command", "read"}}.dump(),
        Json{{"id", 7}, {"command", "list"}}.dump(),
    });

    EXPECT_EQ(finished.exitStatus, 0) << "the end of the input ends the driver cleanly";
    EXPECT_EQ(finished.output.find(token), std::string::npos) << "the token is never echoed";
    ASSERT_EQ(finished.answers.size(), 8u) << finished.output;

    EXPECT_EQ(finished.answers[0]["ok"], true);
    // The expected ID goes through UUID as well, so the comparison does not depend on the letter
    // case the server used.
    EXPECT_EQ(finished.answers[1]["userID"], UUID::parse(userID)->lowercaseString());
    EXPECT_EQ(finished.answers[2]["outcome"], "refreshed");
    EXPECT_EQ(finished.answers[2]["workspaces"], 1);

    const Json& unbound = finished.answers[3]["projection"]["unboundProjects"];
    ASSERT_EQ(unbound.size(), 1u) << finished.answers[3].dump();
    EXPECT_EQ(unbound[0]["id"], localID);
    EXPECT_EQ(unbound[0]["workspaceName"], "Launch");

    EXPECT_EQ(finished.answers[4], Json::parse(R"({"ok":false,"error":"The line is not a JSON object."})"));
    EXPECT_EQ(finished.answers[5]["outcome"], "bound") << finished.answers[5].dump();

    // The bind moves the project from one list to the other under the same ID: one unbound and
    // then none, with one entry now among the projects.
    const Json& projects = finished.answers[6]["projection"]["projects"];
    ASSERT_EQ(projects.size(), 1u) << finished.answers[6].dump();
    EXPECT_EQ(projects[0]["id"], localID);
    EXPECT_EQ(projects[0]["isSwitchable"], true);
    EXPECT_TRUE(finished.answers[6]["projection"]["unboundProjects"].empty());

    // The account's workspaces and projects by name, with what "bind" takes.
    const Json& listed = finished.answers[7]["workspaces"];
    ASSERT_EQ(listed.size(), 1u) << finished.answers[7].dump();
    EXPECT_EQ(listed[0]["id"], workspace.id.lowercaseString());
    EXPECT_EQ(listed[0]["name"], "Launch");
    ASSERT_EQ(listed[0]["projects"].size(), 1u);
    EXPECT_EQ(listed[0]["projects"][0]["id"], workspace.projects[0].id.lowercaseString());
    EXPECT_EQ(listed[0]["projects"][0]["name"], workspace.projects[0].name);
    EXPECT_EQ(listed[0]["projects"][0]["localProjectID"], localID);
    EXPECT_EQ(listed[0]["projects"][0]["bound"], true);

    // The binding is kept in the account's shared cache for the next driver.
    const auto saved = SharedWorkspaceCacheStore(account / "shared-workspaces.json").load();
    // The program has already ended here, so what is loaded can only come from the file.
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->bindings.size(), 1u);
    EXPECT_EQ(saved->bindings[0].localProjectID, ProjectID(localID));
}

}  // namespace sync_driver_process_tests
}  // namespace dovede
