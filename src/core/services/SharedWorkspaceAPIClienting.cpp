/*
 * Lets an implementation of the workspace client leave out operations it does not offer. Those
 * operations go through three small coroutines, one for each way of building the error, so a
 * caller awaits the refusal like any other result and finds it in the `expected`. Their parameters
 * are unnamed because nothing reads them. Virtual dispatch replaces a default as soon as an
 * implementation overrides it.
 */
#include "core/services/SharedWorkspaceAPIClienting.hpp"

// The defaults of the optional operations: the two board-mode variants fall back to the
// plain ones; every other optional operation fails at once, without a transfer.
namespace dovede {
namespace {

// `error` is taken by value so that the coroutine frame owns it; a reference could dangle if the
// task ran after the caller's temporary was gone. Only the error side is ever built, which is why
// `T` may be `void` or a type without a default constructor.
template <typename T>
Task<std::expected<T, SharedWorkspaceAPIError>> failNow(SharedWorkspaceAPIError error) {
    co_return std::unexpected(std::move(error));
}

// Same path as `failNow`, with the API error wrapped in the error type that agent task operations
// report.
template <typename T>
Task<std::expected<T, AgentOperationError>> failAgentNow(SharedWorkspaceAPIError error) {
    co_return std::unexpected(AgentOperationError{std::move(error)});
}

// Import failures state how certain it is that nothing was created. No request leaves here, so the
// most certain kind applies.
Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> importNotSent() {
    co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent));
}

}  // namespace

using Clienting = SharedWorkspaceAPIClienting;

Clienting::Result<SharedWorkspace> Clienting::createWorkspace(WorkspaceCreateRequest, std::string) {
    return failNow<SharedWorkspace>(SharedWorkspaceAPIError::invalidResponse());
}

// Leaving out the mode selects the four-argument overload, which is pure virtual and so lands in
// the implementation. Passing the mode on would select this overload again and recurse without
// end. The inner task is returned as it is, with no coroutine of its own around it.
Clienting::Result<std::vector<SharedWorkspaceEventEnvelope>> Clienting::listEvents(UUID workspaceID, UUID projectID,
                                                                                  std::int64_t afterSequence,
                                                                                  ProjectBoardMode,
                                                                                  std::string accessToken) {
    return listEvents(workspaceID, projectID, afterSequence, std::move(accessToken));
}

// The mode is dropped before the call, so the append runs under the contract of the plain
// overload. An implementation whose contract depends on the board mode has to override this one as
// well.
Clienting::Result<SharedCommandAppendResponse> Clienting::appendCommand(UUID workspaceID, UUID projectID,
                                                                        std::int64_t baseSequence,
                                                                        WorkspaceCommand command, ProjectBoardMode,
                                                                        std::string accessToken) {
    return appendCommand(workspaceID, projectID, baseSequence, std::move(command), std::move(accessToken));
}

// The confirmation flag is not looked at, so this default never answers with
// `downgradeDeletesAttachments`.
Clienting::Result<WorkspaceOwnerMoveResult> Clienting::moveWorkspaceOwner(UUID, std::optional<UUID>, bool,
                                                                          std::string) {
    return failNow<WorkspaceOwnerMoveResult>(SharedWorkspaceAPIError::invalidResponse());
}

// The answer is an error, not an empty list, so it cannot be mistaken for a user without teams.
Clienting::Result<std::vector<SharedTeam>> Clienting::listTeams(std::string) {
    return failNow<std::vector<SharedTeam>>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::createTeam(std::string, std::optional<UUID>, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeamInvite> Clienting::createTeamInvite(UUID, std::string, std::string) {
    return failNow<SharedTeamInvite>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<std::vector<SharedTeamInvite>> Clienting::listPendingTeamInvites(std::string) {
    return failNow<std::vector<SharedTeamInvite>>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::acceptTeamInvite(UUID, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::linkTeamToCompany(UUID, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::unlinkTeamFromCompany(UUID, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}
// A `void` result has no value to inspect: the caller learns that the membership still stands only
// by checking for the error.
Clienting::Result<void> Clienting::leaveTeam(UUID, std::string) {
    return failNow<void>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<void> Clienting::deleteTeam(UUID, std::string) {
    return failNow<void>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::updateTeamMemberRole(UUID, UUID, SharedWorkspaceRole, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<SharedTeam> Clienting::updateTeamCreationPolicy(UUID, TeamCreationPolicy, std::string) {
    return failNow<SharedTeam>(SharedWorkspaceAPIError::invalidResponse());
}

Clienting::Result<AgentConsent> Clienting::readAgentConsent(UUID, std::string) {
    return failNow<AgentConsent>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<AgentConsentCallback> Clienting::decideAgentConsent(UUID, AgentConsentDecision, std::string) {
    return failNow<AgentConsentCallback>(SharedWorkspaceAPIError::invalidResponse());
}
// Fails whether or not a project is given; as with teams, no empty list is made up.
Clienting::Result<std::vector<AgentConnection>> Clienting::listAgentConnections(std::optional<UUID>, std::string) {
    return failNow<std::vector<AgentConnection>>(SharedWorkspaceAPIError::invalidResponse());
}
Clienting::Result<AgentConnectionSetup> Clienting::agentConnectionSetup(UUID, UUID, std::string) {
    return failNow<AgentConnectionSetup>(SharedWorkspaceAPIError::invalidResponse());
}

Clienting::Result<void> Clienting::disconnectAgentConnection(UUID, std::string) {
    return failNow<void>(SharedWorkspaceAPIError::invalidResponse());
}

// An error here means the state is unknown, not that agent reporting is off.
Clienting::Result<AgentEnablement> Clienting::agentEnablement(UUID, UUID, std::string) {
    return failNow<AgentEnablement>(SharedWorkspaceAPIError::invalidResponse());
}

Clienting::Result<AgentEnablementResult> Clienting::enableAgentReporting(UUID, UUID, std::string) {
    return failNow<AgentEnablementResult>(SharedWorkspaceAPIError::invalidBaseURL());
}

// The error is built locally, so it carries no status or code from a server's refusal.
Task<std::expected<AgentTaskRevision, AgentOperationError>> Clienting::readAgentTaskRevision(UUID, UUID, std::string,
                                                                                             std::string) {
    return failAgentNow<AgentTaskRevision>(SharedWorkspaceAPIError::invalidResponse());
}
Task<std::expected<void, AgentOperationError>> Clienting::sendAgentStop(AgentStopRequest, UUID, UUID, std::string) {
    return failAgentNow<void>(SharedWorkspaceAPIError::invalidResponse());
}
Task<std::expected<void, AgentOperationError>> Clienting::sendAgentReopen(AgentReopenRequest, UUID, UUID,
                                                                          std::string) {
    return failAgentNow<void>(SharedWorkspaceAPIError::invalidBaseURL());
}

// The encoded request is taken by value and dropped with the call. A caller that wants to send it
// another way must keep its own copy.
Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> Clienting::createWorkspaceImport(
    EncodedWorkspaceImportRequest, std::string) {
    return importNotSent();
}
// The kind describes this lookup alone. It says nothing about whether an earlier import with the
// same identifier went through.
Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> Clienting::getWorkspaceImport(UUID,
                                                                                                    std::string) {
    return importNotSent();
}

}  // namespace dovede
