/*
 * Checks the fake client that other tests rely on: what it records, how it uses its scripted
 * answers, and what it does for operations without a script. Calls are made partly on the fake
 * itself and partly through its interface, and each leaves an entry in `calls`. Results are read
 * through `run`, which starts a task and takes its value as soon as `start` returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/FakeSharedWorkspaceAPIClient.hpp"

namespace dovede {
namespace fake_shared_workspace_api_client_tests {

const UUID workspaceID = *UUID::parse("00000000-0000-4000-8000-00000000000a");
const UUID ownerID = *UUID::parse("00000000-0000-4000-8000-0000000000bb");

// Works without an event loop, since the callback is expected to have run before `start` returns.
// A task that really suspended would leave `result` empty and be reported by the expectation.
template <typename T>
T run(Task<T> task) {
    std::optional<T> result;
    task.start([&](T value) { result = std::move(value); });
    EXPECT_TRUE(result.has_value()) << "the fake answers without suspending";
    return std::move(*result);
}

// A store reaches the client only through the interface.
Task<std::expected<void, SharedWorkspaceAPIError>> leaveThenTransfer(SharedWorkspaceAPIClienting* client) {
    auto left = co_await client->leaveWorkspace(workspaceID, "token-1");
    // A failed leave ends the chain, so the transfer is neither attempted nor recorded.
    if (!left) co_return left;
    co_return co_await client->transferOwnership(workspaceID, ownerID, true, "token-1");
}

TEST(FakeSharedWorkspaceAPIClient, RecordsCallsAndAnswersFromScripts) {
    testing::FakeSharedWorkspaceAPIClient client;
    // One answer is scripted for two deletions: the first call takes it and fails, and the second
    // finds the script used up and succeeds.
    client.deleteResults.push_back(std::unexpected(SharedWorkspaceAPIError::workspaceDeleted()));

    EXPECT_EQ(run(client.deleteWorkspace(workspaceID, "token-1")),
              (std::expected<void, SharedWorkspaceAPIError>(std::unexpect, SharedWorkspaceAPIError::workspaceDeleted())));
    EXPECT_TRUE(run(client.deleteWorkspace(workspaceID, "token-2")).has_value());  // script used up

    // Changed between calls to show that each entry keeps the address in force at its time:
    // `calls[1]` still has the earlier one and `calls[2]` the new one.
    client.setBaseURL("https://other.example.test");
    auto restored = run(client.restoreWorkspace(workspaceID, "token-3"));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->id, workspaceID);

    client.transferResults.push_back(std::unexpected(SharedWorkspaceAPIError::lastTeamOwner()));
    // Leaving has no script and succeeds, so the chain goes on to the transfer and returns its
    // scripted error.
    auto chained = run(leaveThenTransfer(&client));
    EXPECT_EQ(chained.error(), SharedWorkspaceAPIError::lastTeamOwner());

    EXPECT_EQ(client.operations(), (std::vector<std::string>{"deleteWorkspace", "deleteWorkspace", "restoreWorkspace",
                                                             "leaveWorkspace", "transferOwnership"}));
    EXPECT_EQ(client.calls[1].accessToken, "token-2");
    EXPECT_EQ(client.calls[1].baseURL, "https://workspace.example.test");
    EXPECT_EQ(client.calls[2].baseURL, "https://other.example.test");
    EXPECT_EQ(client.calls[4].newOwnerUserID, ownerID);
    EXPECT_EQ(client.calls[4].leave, true);
    // A deletion has no such argument, and the record says so with `std::nullopt` instead of a
    // false that could be mistaken for a choice.
    EXPECT_EQ(client.calls[0].leave, std::nullopt);
}

// The fake answers for every area of the server: an operation no test scripted records its
// call and fails, so a store that reaches one unexpectedly shows in `operations()` instead
// of passing silently.
TEST(FakeSharedWorkspaceAPIClient, UnscriptedOperationsRecordTheirCallAndFail) {
    testing::FakeSharedWorkspaceAPIClient client;
    SharedWorkspaceAPIClienting& api = client;
    // Generic because the operations return tasks of different result types, of which only success
    // or failure matters here.
    const auto failedWith = [](auto task) { return !run(std::move(task)).has_value(); };
    const WorkspaceCommand clear = WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c")};
    struct Case {
        std::string operation;
        // Wraps each call so that operations with unlike signatures fit in one table; nothing runs
        // until the loop invokes it.
        std::function<bool()> fails;
    };
    const std::vector<Case> cases = {
        {"appendCommand", [&] { return failedWith(api.appendCommand(workspaceID, ownerID, 0, clear, "t")); }},
        {"createTeam", [&] { return failedWith(api.createTeam("Team", std::nullopt, "t")); }},
        {"moveWorkspaceOwner",
         [&] { return failedWith(api.moveWorkspaceOwner(workspaceID, std::nullopt, false, "t")); }},
        {"uploadAttachmentData", [&] { return failedWith(api.uploadAttachmentData("bytes", {})); }},
        {"uploadAttachmentFile", [&] { return failedWith(api.uploadAttachmentFile("picked.pdf", 5, {})); }},
        {"downloadAttachmentDataToFile",
         [&] { return failedWith(api.downloadAttachmentDataToFile("https://storage.example/k", "fetched")); }},
        {"listMyAvailability", [&] { return failedWith(api.listMyAvailability("t")); }},
        {"sendAgentReopen", [&] { return failedWith(api.sendAgentReopen({}, workspaceID, ownerID, "t")); }},
        {"readAgentConsent", [&] { return failedWith(api.readAgentConsent(ownerID, "t")); }},
        {"disconnectAgentConnection", [&] { return failedWith(api.disconnectAgentConnection(ownerID, "t")); }},
        {"getWorkspaceImport", [&] { return failedWith(api.getWorkspaceImport(ownerID, "t")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The client is shared by all cases, so its record keeps growing and only the difference
        // tells whether this operation added exactly one entry.
        const std::size_t before = client.calls.size();
        EXPECT_TRUE(c.fails());
        // Fatal on a wrong count, because the next line takes the last entry as this operation's.
        ASSERT_EQ(client.calls.size(), before + 1);
        EXPECT_EQ(client.calls.back().operation, c.operation);
    }
}

}  // namespace fake_shared_workspace_api_client_tests
}  // namespace dovede
