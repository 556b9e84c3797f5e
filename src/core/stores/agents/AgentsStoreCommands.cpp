// The owner's stop and reopen of an agent task, run against the open shared project.
#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/services/workspaceapi/AgentTasksClienting.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentOperationRunners.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {

namespace {

// What both commands need before anything is sent: the project's binding, the client and
// a session, each taken once; or the failure that ends the command with no request.
struct CommandScope {
    // Copied before the command first suspends, so its read, send and retries keep to this project
    // even when another one is opened meanwhile.
    SharedWorkspaceProjectBinding binding;
    std::shared_ptr<AgentTasksClienting> client;
    std::string accessToken;
};

// Checks run from the cheapest to the one that waits: a project with no shared binding ends as
// `noAccess` before the client or the session is asked for, and a missing client or session ends
// as `signedOut`. The session is awaited last, so binding and client are already held by then.
Task<std::expected<CommandScope, AgentOperationFailure>> commandScope(
    const WorkspaceKernelPort& port, SignedInAccount& account, const AreaClientSource<AgentTasksClienting>& source) {
    auto binding = port.activeSharedProjectBinding();
    if (!binding) co_return std::unexpected(AgentOperationFailure::noAccess);
    auto client = source();
    if (!client) co_return std::unexpected(AgentOperationFailure::signedOut);
    auto session = co_await account.currentSession(std::nullopt);
    if (!session) co_return std::unexpected(AgentOperationFailure::signedOut);
    co_return CommandScope{std::move(*binding), std::move(client), std::move(session->tokens.accessToken)};
}

// The returned call holds its own copy of the scope, which shares ownership of the client, so it
// does not depend on the caller's `scope` reference once this function has returned.
AgentOperationCalls::Read readOf(const CommandScope& scope, const WorkItemID& taskID) {
    return [scope, task = taskID.rawValue] {
        return scope.client->readAgentTaskRevision(scope.binding.workspaceID, scope.binding.serverProjectID, task,
                                                   scope.accessToken);
    };
}

}  // namespace

Task<AgentStopOutcome> AgentsStore::stopAgentAttempt(WorkItemID taskID, std::string attemptID) {
    auto scope = co_await commandScope(port_, account_, client_);
    if (!scope) co_return AgentStopOutcome::failed(scope.error());
    AgentOperationCalls calls;
    calls.read = readOf(*scope, taskID);
    // Parsed before `attemptID` is moved into the flow below, which gets the raw text and the
    // calls separately.
    const auto attempt = UUID::parse(attemptID);
    // The flow supplies both arguments: the task revision to send against and the identifier of
    // the command.
    calls.send = [scope = *scope, task = taskID.rawValue, attempt](std::string revision, UUID command) {
        // The flow sends only once the attempt parsed.
        return scope.client->sendAgentStop(AgentStopRequest{command, task, std::move(revision), attempt.value_or(UUID{})},
                                           scope.binding.workspaceID, scope.binding.serverProjectID, scope.accessToken);
    };
    AgentStopOutcome outcome = co_await AgentStopFlow::run(std::move(attemptID), std::move(calls));
    // The poll finishes before the caller gets the outcome, and only for outcomes that ask for it;
    // it does not alter the outcome.
    if (outcome.syncsBoard()) co_await sync_.pollActiveSharedProjectDelta();
    co_return outcome;
}

Task<AgentReopenOutcome> AgentsStore::reopenAgentTask(WorkItemID taskID, std::string note) {
    auto scope = co_await commandScope(port_, account_, client_);
    if (!scope) co_return AgentReopenOutcome::failed(scope.error());
    // An empty optional means the typed note gave no usable reason.
    const std::optional<std::string> reason = AgentReopenRequest::note(note);
    AgentOperationCalls calls;
    calls.read = readOf(*scope, taskID);
    calls.send = [scope = *scope, task = taskID.rawValue, reason](std::string revision, UUID command) {
        return scope.client->sendAgentReopen(AgentReopenRequest{command, task, std::move(revision), reason},
                                             scope.binding.workspaceID, scope.binding.serverProjectID,
                                             scope.accessToken);
    };
    // The flow is told only whether a reason exists; the text itself travels inside `calls.send`.
    AgentReopenOutcome outcome = co_await AgentReopenFlow::run(reason.has_value(), std::move(calls));
    if (outcome.syncsBoard()) co_await sync_.pollActiveSharedProjectDelta();
    co_return outcome;
}

}  // namespace dovede
