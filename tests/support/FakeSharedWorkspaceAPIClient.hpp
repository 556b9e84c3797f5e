/*
 * Stands in for the workspace server so that tests run without a network. A typical operation is
 * an ordinary function that writes the call down at once, runs the onCall hook, takes the front of
 * its script and wraps it in a coroutine that only hands it back. What an empty script means
 * depends on the operation: the listings with a script of their own and the workspace deletion,
 * restoring, leaving and transfer succeed, sharing and membership fail with invalidResponse, and
 * imports report that nothing was sent. Subclasses override single operations to compute answers,
 * as the event log and agent fakes do.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"

namespace dovede::testing {

// A workspace server client that records every call when it is made and answers from
// per-operation scripts, first in first out. With nothing scripted, an operation succeeds
// (a listing with an empty list);
// `restoreWorkspace` then returns a workspace carrying the requested identifier.
class FakeSharedWorkspaceAPIClient : public SharedWorkspaceAPIClienting {
public:
    // One request as it was made. Only transferOwnership fills newOwnerUserID and leave, and an
    // operation that names no workspace leaves workspaceID at its default. Other arguments, such
    // as a project or an email, are kept in separate lists, where they are kept at all.
    struct Call {
        std::string operation;  // "deleteWorkspace", "restoreWorkspace", "leaveWorkspace", "transferOwnership"
        UUID workspaceID;
        std::optional<UUID> newOwnerUserID;
        std::optional<bool> leave;
        std::string accessToken;
        std::string baseURL;  // the base URL at the time of the call
        // Compares every field, so an expected call has to carry the right token and base URL too.
        friend bool operator==(const Call&, const Call&) = default;
    };

    using VoidResult = std::expected<void, SharedWorkspaceAPIError>;
    using WorkspaceResult = std::expected<SharedWorkspace, SharedWorkspaceAPIError>;

    explicit FakeSharedWorkspaceAPIClient(std::string baseURL = "https://workspace.example.test")
        : baseURL_(std::move(baseURL)) {}

    // In the order made, failed calls included. The one operation that can go missing is
    // createWorkspace, which is not recorded while it has no script.
    std::vector<Call> calls;
    // An empty script means success for this and the three below. With one error queued in
    // deleteResults, the first deletion fails and the second succeeds.
    std::deque<VoidResult> deleteResults;
    std::deque<WorkspaceResult> restoreResults;
    std::deque<VoidResult> leaveResults;
    std::deque<VoidResult> transferResults;

    // The listings the shared refresh reads: answered from these scripts, each succeeding
    // with an empty list once its script is used up.
    template <typename T>
    using ListResult = std::expected<std::vector<T>, SharedWorkspaceAPIError>;
    std::deque<ListResult<SharedWorkspace>> workspaceListings;
    std::deque<ListResult<SharedWorkspaceInvite>> pendingInviteListings;
    std::deque<ListResult<YondelCompanyInvitation>> companyInvitationListings;
    std::deque<ListResult<SharedWorkspaceNotification>> notificationListings;
    std::deque<ListResult<SharedTeam>> teamListings;
    // Runs as each call is recorded, before it answers: a test changes the store there as
    // if it had changed while the request was on its way.
    std::function<void(const std::string& operation)> onCall;

    std::string baseURL() const override { return baseURL_; }
    // Touches later calls only; entries already in calls keep the base URL they were made with.
    void setBaseURL(std::string baseURL) override { baseURL_ = std::move(baseURL); }

    // The call is recorded before the script is read, so an onCall hook can still queue the answer
    // to the very call that set it off.
    Task<VoidResult> deleteWorkspace(UUID workspaceID, std::string accessToken) override {
        record("deleteWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(deleteResults, VoidResult{}));
    }
    Task<WorkspaceResult> restoreWorkspace(UUID workspaceID, std::string accessToken) override {
        record("restoreWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        // This fallback is made on every call but used only when the script is empty. A scripted
        // workspace is returned as queued, without the requested identifier being put in.
        SharedWorkspace restored;
        restored.id = workspaceID;
        return answer(next(restoreResults, WorkspaceResult{restored}));
    }
    Task<VoidResult> leaveWorkspace(UUID workspaceID, std::string accessToken) override {
        record("leaveWorkspace", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(leaveResults, VoidResult{}));
    }
    Task<VoidResult> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                       std::string accessToken) override {
        record("transferOwnership", workspaceID, newOwnerUserID, leave, std::move(accessToken));
        return answer(next(transferResults, VoidResult{}));
    }

    // The board-mode listing and the personal append ask the operations below.
    using SharedWorkspacesClienting::appendCommand;
    using SharedWorkspacesClienting::listEvents;

    // The operations the store's tests do not script yet: each records its call and
    // fails with `invalidResponse` (an agent operation with it as its error; an import as
    // definitely not sent).
    // `whileListing` runs while a workspace listing is on its way (to change the store
    // under it).
    std::function<void()> whileListing;
    // whileListing runs before the call is recorded and onCall after it, so only the latter finds
    // this listing in calls. Both come before the script is read.
    Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) override {
        if (whileListing) whileListing();
        return listing("listWorkspaces", workspaceListings, std::move(accessToken));
    }
    // The event listing answers from its own script (no events when it is empty) and
    // remembers what was asked; `onListEvents` runs while the request is out, to change
    // the store under it.
    using EventsResult = std::expected<std::vector<SharedWorkspaceEventEnvelope>, SharedWorkspaceAPIError>;
    // What a listing asked for beyond the workspace, which Call has no field for. The nth entry
    // belongs to the nth listEvents call.
    struct EventsRequest {
        UUID projectID;
        std::int64_t afterSequence = 0;
        friend bool operator==(const EventsRequest&, const EventsRequest&) = default;
    };
    std::deque<EventsResult> listEventsResults;
    std::vector<EventsRequest> eventsRequests;
    std::function<void()> onListEvents;

    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                std::int64_t afterSequence,
                                                                std::string accessToken) override {
        record("listEvents", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        // Added before onListEvents runs, so the hook finds its own request at the back. It can
        // also queue the events that answer it, since the script is read last.
        eventsRequests.push_back({projectID, afterSequence});
        if (onListEvents) onListEvents();
        return answer(next(listEventsResults, EventsResult{}));
    }
    // Fails on each call, and keeps neither the command nor its base sequence. A test that needs
    // appends to be accepted uses a subclass that overrides this, such as FakeSharedEventServer.
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID, std::int64_t, WorkspaceCommand,
                                                      std::optional<DecisionBasis>, ProjectBoardMode,
                                                      std::string accessToken) override {
        return unscripted<SharedCommandAppendResponse>("appendCommand", workspaceID, std::move(accessToken));
    }
    Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) override {
        return listing("listPendingInvites", pendingInviteListings, std::move(accessToken));
    }
    Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) override {
        return listing("listPendingCompanyInvitations", companyInvitationListings, std::move(accessToken));
    }
    // The availability operations have no scripts: this one and the four below end in
    // invalidResponse. What they were asked to declare, change or remove is not kept, only the
    // call.
    Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) override {
        return unscripted<std::vector<PersonAvailabilityDeclaration>>("listMyAvailability", {}, std::move(accessToken));
    }
    Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest,
                                                              std::string accessToken) override {
        return unscripted<PersonAvailabilityDeclaration>("declareAvailability", {}, std::move(accessToken));
    }
    Result<PersonAvailabilityDeclaration> changeAvailability(UUID, AvailabilityDeclarationRequest,
                                                             std::string accessToken) override {
        return unscripted<PersonAvailabilityDeclaration>("changeAvailability", {}, std::move(accessToken));
    }
    Result<void> removeAvailability(UUID, std::string accessToken) override {
        return unscripted<void>("removeAvailability", {}, std::move(accessToken));
    }
    Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                              std::string accessToken) override {
        return unscripted<std::vector<WorkspaceAvailabilityEntry>>("listWorkspaceAvailability", workspaceID,
                                                                   std::move(accessToken));
    }
    // The momentum answers, first in first out; unscripted, the request fails with
    // `invalidResponse`. Each request's project and moment are kept.
    std::deque<std::expected<DovedeMomentumFacadeResponse, SharedWorkspaceAPIError>> momentumResults;
    std::vector<std::pair<UUID, std::optional<Instant>>> momentumRequests;
    Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID, std::optional<Instant> asOf,
                                                            std::string accessToken) override {
        momentumRequests.emplace_back(projectID, asOf);
        if (momentumResults.empty()) {
            return unscripted<DovedeMomentumFacadeResponse>("worldModelMomentum", workspaceID, std::move(accessToken));
        }
        record("worldModelMomentum", workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        auto result = std::move(momentumResults.front());
        momentumResults.pop_front();
        return answer(std::move(result));
    }
    Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) override {
        return listing("listNotifications", notificationListings, std::move(accessToken));
    }
    Result<std::vector<SharedTeam>> listTeams(std::string accessToken) override {
        return listing("listTeams", teamListings, std::move(accessToken));
    }
    // The team changes: each records its call and what it was sent (`teamChangeArguments`),
    // then answers from its operation's script in `teamChanges` (none: success with an empty
    // record); an operation without a script fails as an unscripted one does.
    std::map<std::string, std::deque<std::optional<SharedWorkspaceAPIError>>> teamChanges;
    // One line per team change, its parts joined by "|" without escaping. createTeam with the name
    // "Design" and no key gives "createTeam|Design|none".
    std::vector<std::string> teamChangeArguments;
    // An owner move is answered with full results from here, not from teamChanges, and fails with
    // invalidResponse when this is empty.
    std::deque<std::expected<WorkspaceOwnerMoveResult, SharedWorkspaceAPIError>> moveWorkspaceOwnerResults;
    Result<SharedTeam> createTeam(std::string name, std::optional<UUID> key, std::string accessToken) override {
        return teamChange<SharedTeam>("createTeam", name + "|" + (key ? key->uuidString() : "none"),
                                      std::move(accessToken));
    }
    Result<SharedTeamInvite> createTeamInvite(UUID teamID, std::string email, std::string accessToken) override {
        return teamChange<SharedTeamInvite>("createTeamInvite", teamID.uuidString() + "|" + email,
                                            std::move(accessToken));
    }
    // Not one of the scripted listings: it fails with invalidResponse rather than answering an
    // empty list.
    Result<std::vector<SharedTeamInvite>> listPendingTeamInvites(std::string accessToken) override {
        return unscripted<std::vector<SharedTeamInvite>>("listPendingTeamInvites", {}, std::move(accessToken));
    }
    // Does not look at teamChanges, so a script queued there under its name is never used.
    Result<SharedTeam> acceptTeamInvite(UUID, std::string accessToken) override {
        return unscripted<SharedTeam>("acceptTeamInvite", {}, std::move(accessToken));
    }
    Result<SharedTeam> linkTeamToCompany(UUID teamID, std::string accessToken) override {
        return teamChange<SharedTeam>("linkTeamToCompany", teamID.uuidString(), std::move(accessToken));
    }
    Result<SharedTeam> unlinkTeamFromCompany(UUID teamID, std::string accessToken) override {
        return teamChange<SharedTeam>("unlinkTeamFromCompany", teamID.uuidString(), std::move(accessToken));
    }
    Result<void> leaveTeam(UUID teamID, std::string accessToken) override {
        return teamChange<void>("leaveTeam", teamID.uuidString(), std::move(accessToken));
    }
    Result<void> deleteTeam(UUID teamID, std::string accessToken) override {
        return teamChange<void>("deleteTeam", teamID.uuidString(), std::move(accessToken));
    }
    Result<SharedTeam> updateTeamMemberRole(UUID teamID, UUID userID, SharedWorkspaceRole role,
                                            std::string accessToken) override {
        // A two-way choice: any role other than owner is written as "member".
        return teamChange<SharedTeam>("updateTeamMemberRole",
                                      teamID.uuidString() + "|" + userID.uuidString() + "|" +
                                          (role == SharedWorkspaceRole::owner ? "owner" : "member"),
                                      std::move(accessToken));
    }
    Result<SharedTeam> updateTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy,
                                                std::string accessToken) override {
        return teamChange<SharedTeam>("updateTeamCreationPolicy",
                                      teamID.uuidString() + "|" +
                                          (policy == TeamCreationPolicy::everyone ? "everyone" : "owners"),
                                      std::move(accessToken));
    }
    Result<WorkspaceOwnerMoveResult> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> teamID, bool confirm,
                                                        std::string accessToken) override {
        // This line starts with the workspace, not with the operation's name: moving to no team
        // without confirming gives the identifier followed by "|personal|unconfirmed".
        teamChangeArguments.push_back(workspaceID.uuidString() + "|" + (teamID ? teamID->uuidString() : "personal") +
                                      "|" + (confirm ? "confirmed" : "unconfirmed"));
        return scripted("moveWorkspaceOwner", workspaceID, std::move(accessToken), moveWorkspaceOwnerResults);
    }
    // This and the other agent operations that return a plain Result fail here;
    // FakeAgentConnectionsClient overrides them with responders.
    Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID, std::string accessToken) override {
        return unscripted<AgentEnablement>("agentEnablement", workspaceID, std::move(accessToken));
    }
    Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID, std::string accessToken) override {
        return unscripted<AgentEnablementResult>("enableAgentReporting", workspaceID, std::move(accessToken));
    }
    // This, the stop and the reopen return AgentResult, whose error type is AgentOperationError,
    // so they go through unscriptedAgent instead of unscripted. What was to be stopped or reopened
    // is not kept.
    AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID workspaceID, UUID, std::string,
                                                         std::string accessToken) override {
        return unscriptedAgent<AgentTaskRevision>("readAgentTaskRevision", workspaceID, std::move(accessToken));
    }
    AgentResult<void> sendAgentStop(AgentStopRequest, UUID workspaceID, UUID, std::string accessToken) override {
        return unscriptedAgent<void>("sendAgentStop", workspaceID, std::move(accessToken));
    }
    AgentResult<void> sendAgentReopen(AgentReopenRequest, UUID workspaceID, UUID, std::string accessToken) override {
        return unscriptedAgent<void>("sendAgentReopen", workspaceID, std::move(accessToken));
    }
    Result<AgentConsent> readAgentConsent(UUID, std::string accessToken) override {
        return unscripted<AgentConsent>("readAgentConsent", {}, std::move(accessToken));
    }
    Result<AgentConsentCallback> decideAgentConsent(UUID, AgentConsentDecision, std::string accessToken) override {
        return unscripted<AgentConsentCallback>("decideAgentConsent", {}, std::move(accessToken));
    }
    Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID>, std::string accessToken) override {
        return unscripted<std::vector<AgentConnection>>("listAgentConnections", {}, std::move(accessToken));
    }
    Result<void> disconnectAgentConnection(UUID, std::string accessToken) override {
        return unscripted<void>("disconnectAgentConnection", {}, std::move(accessToken));
    }
    Result<AgentConnectionSetup> agentConnectionSetup(UUID workspaceID, UUID, std::string accessToken) override {
        return unscripted<AgentConnectionSetup>("agentConnectionSetup", workspaceID, std::move(accessToken));
    }
    ImportResult createWorkspaceImport(EncodedWorkspaceImportRequest request, std::string accessToken) override {
        // Copied into importRequests before the call is recorded, so an onCall hook already finds
        // the request there.
        importRequests.push_back(request);
        record("createWorkspaceImport", {}, std::nullopt, std::nullopt, std::move(accessToken));
        return nextImportAnswer(importCreations);
    }
    // Reads a script of its own, so a creation can fail and the lookup that follows still return a
    // result.
    ImportResult getWorkspaceImport(UUID clientImportID, std::string accessToken) override {
        importLookups.push_back(clientImportID);
        record("getWorkspaceImport", {}, std::nullopt, std::nullopt, std::move(accessToken));
        return nextImportAnswer(importLookupAnswers);
    }

    // The import calls: the requests and looked-up ids as sent, and the answers, each
    // "not sent" once its script is used up.
    using ImportAnswer = std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>;
    std::vector<EncodedWorkspaceImportRequest> importRequests;
    std::vector<UUID> importLookups;
    std::deque<ImportAnswer> importCreations;
    std::deque<ImportAnswer> importLookupAnswers;
    // None of the attachment operations can be scripted. Each one records its call and fails with
    // invalidResponse, and the file, size and upload details it was given are not kept.
    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID,
                                                                  AttachmentUploadCreateRequest,
                                                                  std::string accessToken) override {
        return unscripted<AttachmentUploadCreateResponse>("createAttachmentUpload", workspaceID,
                                                          std::move(accessToken));
    }
    // Takes no access token and names no workspace, so the recorded call has an empty token and a
    // default workspace. The same holds for the other transfers of raw data below.
    Result<void> uploadAttachmentData(std::string, AttachmentUploadCreateResponse) override {
        return unscripted<void>("uploadAttachmentData", {}, {});
    }
    Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID, UUID,
                                                                std::string accessToken) override {
        return unscripted<AttachmentMetadataResponse>("completeAttachmentUpload", workspaceID,
                                                      std::move(accessToken));
    }
    Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID, AttachmentID,
                                                          std::string accessToken) override {
        return unscripted<AttachmentDownloadResponse>("downloadAttachment", workspaceID, std::move(accessToken));
    }
    Result<std::string> downloadAttachmentData(std::string) override {
        return unscripted<std::string>("downloadAttachmentData", {}, {});
    }
    Result<void> uploadAttachmentFile(std::filesystem::path, std::int64_t, AttachmentUploadCreateResponse) override {
        return unscripted<void>("uploadAttachmentFile", {}, {});
    }
    Result<void> downloadAttachmentDataToFile(std::string, std::filesystem::path) override {
        return unscripted<void>("downloadAttachmentDataToFile", {}, {});
    }
    Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID, AttachmentID,
                                                      std::string accessToken) override {
        return unscripted<AttachmentDeleteResponse>("deleteAttachment", workspaceID, std::move(accessToken));
    }

    // --- Sharing, creating and membership: answered from these scripts when one is set,
    // else failing with `invalidResponse` like the unscripted operations; each call's
    // arguments are kept.
    template <typename T>
    using Script = std::deque<std::expected<T, SharedWorkspaceAPIError>>;
    // The listings answer from the listing scripts above (no entries when unscripted).
    Script<std::vector<SharedWorkspace>>& listWorkspacesResults = workspaceListings;
    Script<SharedWorkspace> createWorkspaceResults;
    // Unlike a scripted listing, an operation answered from one of these fails once its script is
    // used up: one queued workspace makes the first sharing succeed and the second fail.
    Script<SharedWorkspace> shareResults;
    Script<SharedWorkspaceInvite> inviteResults;
    Script<SharedWorkspace> acceptInviteResults;
    // A second name for the same deque, not a second script: an answer pushed under either name is
    // taken by the same listing.
    Script<std::vector<YondelCompanyInvitation>>& companyInvitationResults = companyInvitationListings;
    Script<YondelCompanyAcceptanceResponse> companyAcceptanceResults;
    Script<std::vector<SharedWorkspaceNotification>>& notificationResults = notificationListings;
    Script<SharedWorkspaceNotification> readResults;
    // This and the lists below hold what was sent, in call order. Apart from createRequests, they
    // grow for unscripted calls too.
    std::vector<WorkspaceCreateRequest> createRequests;
    std::vector<ShareLocalProjectRequest> shareRequests;
    std::vector<std::string> invitedEmails;
    std::vector<UUID> acceptedInviteIDs;
    std::vector<std::pair<UUID, UUID>> acceptedCompanyInvitations;  // company, invitation
    std::vector<UUID> readNotificationIDs;
    // Unscripted, creating fails with `invalidResponse` and is not recorded.
    Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest request, std::string accessToken) override {
        // Returns before anything is written down: calls and createRequests do not grow and onCall
        // does not run. The script is tested here because scripted would record the call first.
        if (createWorkspaceResults.empty()) {
            return answer(std::expected<SharedWorkspace, SharedWorkspaceAPIError>(
                std::unexpected(SharedWorkspaceAPIError::invalidResponse())));
        }
        createRequests.push_back(std::move(request));
        return scripted("createWorkspace", {}, std::move(accessToken), createWorkspaceResults);
    }
    Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest request, std::string accessToken) override {
        // Stored ahead of the recording, so an onCall hook can inspect it; the operations below
        // that keep an argument do the same.
        shareRequests.push_back(std::move(request));
        return scripted("shareLocalProject", {}, std::move(accessToken), shareResults);
    }
    Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string email, std::string accessToken) override {
        invitedEmails.push_back(std::move(email));
        return scripted("createInvite", workspaceID, std::move(accessToken), inviteResults);
    }
    Result<SharedWorkspace> acceptInvite(UUID inviteID, std::string accessToken) override {
        acceptedInviteIDs.push_back(inviteID);
        return scripted("acceptInvite", {}, std::move(accessToken), acceptInviteResults);
    }
    Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID companyID, UUID invitationID,
                                                                    std::string accessToken) override {
        // Company first, then invitation; both are plain UUIDs, so the compiler would not notice
        // them swapped.
        acceptedCompanyInvitations.emplace_back(companyID, invitationID);
        return scripted("acceptCompanyInvitation", {}, std::move(accessToken), companyAcceptanceResults);
    }
    Result<SharedWorkspaceNotification> markNotificationRead(UUID notificationID, std::string accessToken) override {
        readNotificationIDs.push_back(notificationID);
        return scripted("markNotificationRead", {}, std::move(accessToken), readResults);
    }

    // The operation names of the calls so far, in order.
    std::vector<std::string> operations() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.operation);
        return names;
    }

private:
    // Result here is the whole expected, hiding the class's own Result for the length of the
    // template. Takes the front of the script, or the fallback when none is left; errors and
    // values are treated alike.
    template <typename Result>
    static Result next(std::deque<Result>& script, Result fallback) {
        if (script.empty()) return fallback;
        Result result = std::move(script.front());
        script.pop_front();
        return result;
    }

    // Wraps a ready result in a task. The result is a by-value parameter, so the coroutine frame
    // owns it and the task does not point back into a script. Recording and popping stay in the
    // callers, which are not coroutines, so they happen when an operation is called, even if its
    // task is never awaited.
    template <typename Result>
    static Task<Result> answer(Result result) {
        co_return result;
    }

    // The shared path of the scripted listings. A default ListResult holds an empty vector, so a
    // used-up script reads as a server with nothing to list.
    template <typename T>
    Task<ListResult<T>> listing(std::string operation, std::deque<ListResult<T>>& script, std::string accessToken) {
        record(std::move(operation), {}, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(script, ListResult<T>{}));
    }

    template <typename T>
    Task<std::expected<T, SharedWorkspaceAPIError>> unscripted(std::string operation, UUID workspaceID,
                                                               std::string accessToken) {
        record(std::move(operation), workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(std::expected<T, SharedWorkspaceAPIError>(std::unexpected(SharedWorkspaceAPIError::invalidResponse())));
    }

    // Answers a team change from the script under the operation's name. With nullopt and then an
    // error queued for "deleteTeam", the first deletion succeeds, the second fails with that error
    // and a third fails with invalidResponse.
    template <typename T>
    Task<std::expected<T, SharedWorkspaceAPIError>> teamChange(std::string operation, std::string arguments,
                                                               std::string accessToken) {
        // Kept before the script is looked up, so unscripted changes leave their arguments here
        // too.
        teamChangeArguments.push_back(operation + "|" + arguments);
        auto script = teamChanges.find(operation);
        // An operation never scripted and one whose script has run out are the same case. The
        // lookup uses find because operator[] would add an empty script for each name asked.
        if (script == teamChanges.end() || script->second.empty()) {
            return unscripted<T>(std::move(operation), {}, std::move(accessToken));
        }
        // The element is itself an optional: nullopt is a queued success, not a missing answer. It
        // is taken before the call is recorded, so an onCall hook cannot change this call's
        // answer, only later ones.
        std::optional<SharedWorkspaceAPIError> failure = std::move(script->second.front());
        script->second.pop_front();
        record(std::move(operation), {}, std::nullopt, std::nullopt, std::move(accessToken));
        if (failure) return answer(std::expected<T, SharedWorkspaceAPIError>(std::unexpected(std::move(*failure))));
        // void has no value to put in the expected, so that case gets its own branch, picked when
        // the template is compiled.
        if constexpr (std::is_void_v<T>) {
            return answer(std::expected<void, SharedWorkspaceAPIError>());
        } else {
            // The record is default-made and does not echo the name, role or identifiers sent.
            return answer(std::expected<T, SharedWorkspaceAPIError>(T{}));
        }
    }

    // Does what unscripted does for operations whose error is an AgentOperationError, with
    // invalidResponse placed inside it.
    template <typename T>
    AgentResult<T> unscriptedAgent(std::string operation, UUID workspaceID, std::string accessToken) {
        record(std::move(operation), workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(std::expected<T, AgentOperationError>(
            std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidResponse()})));
    }

    // Like next, except that an empty script gives the not-sent error, in the import calls' own
    // error type.
    static ImportResult nextImportAnswer(std::deque<ImportAnswer>& script) {
        if (script.empty()) return importNotSent();
        ImportAnswer next = std::move(script.front());
        script.pop_front();
        return answer(std::move(next));
    }

    // The call is already in calls by then; only the answer claims that nothing reached the
    // server.
    static ImportResult importNotSent() {
        return answer(std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>(
            std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent))));
    }

    // Records, then reads the script, failing with invalidResponse when it is empty. The script is
    // passed by reference because taking an answer has to remove it for the next call.
    template <typename T>
    Task<std::expected<T, SharedWorkspaceAPIError>> scripted(std::string operation, UUID workspaceID,
                                                             std::string accessToken, Script<T>& script) {
        record(operation, workspaceID, std::nullopt, std::nullopt, std::move(accessToken));
        return answer(next(script, std::expected<T, SharedWorkspaceAPIError>(
                                       std::unexpected(SharedWorkspaceAPIError::invalidResponse()))));
    }

    // The one place in this class that adds to calls. The entry is complete before onCall runs, so
    // the hook may look at calls.back() for the request it was called for.
    void record(std::string operation, UUID workspaceID, std::optional<UUID> newOwnerUserID,
                std::optional<bool> leave, std::string accessToken) {
        Call call;
        call.operation = std::move(operation);
        call.workspaceID = workspaceID;
        call.newOwnerUserID = newOwnerUserID;
        call.leave = leave;
        call.accessToken = std::move(accessToken);
        // A copy of the current value, which lets a test see whether a call was made before or
        // after setBaseURL.
        call.baseURL = baseURL_;
        calls.push_back(std::move(call));
        if (onCall) {
            // Copied because the hook may make another call, which appends to calls and can move
            // the entries a reference would point into.
            const std::string made = calls.back().operation;
            onCall(made);
        }
    }

    std::string baseURL_;
};

}  // namespace dovede::testing
