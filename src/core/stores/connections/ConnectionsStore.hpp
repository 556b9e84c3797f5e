#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectionSetup.hpp"
#include "core/models/connections/AgentConsent.hpp"
#include "core/models/connections/AgentConsentCallback.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/connections/AgentConnectionWaitOutcome.hpp"
#include "core/models/connections/AgentConnectionsProblem.hpp"
#include "core/models/connections/AgentConsentFailure.hpp"
#include "core/models/connections/AgentProjectCreation.hpp"
#include "core/models/connections/AgentProjectRef.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/connections/ConnectionsState.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;

class WorkspaceKernelPort;
class SharingStore;

// Outside AI applications and the workspace server: the account's connections with their
// load state, each reachable shared project's agent reporting, a project's MCP setup,
// creating a project for agents, the watch for a newly approved connection, and the
// consent review's read and decision. Reached from the workspace store as
// `store.connections()`; it lives and dies with that store.
//
// Every operation runs on the main thread and never writes the store's `lastError`: a
// failure comes back as a load state, a problem, an outcome or a sentence. An answer lands
// only while the request's revision, the signed-in user (and, for consent, the store's
// scope generation) are still the ones it started under. `subscribe` hears only
// notifications that carry one of this store's fields.
class ConnectionsStore final : public FeatureStore {
public:
    ConnectionsStore(WorkspaceKernelPort& port, SharingStore& sharing, SignedInAccount& account);
    ~ConnectionsStore();
    ConnectionsStore(const ConnectionsStore&) = delete;
    ConnectionsStore& operator=(const ConnectionsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override { forgetAccount(); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- Observed fields

    // Every connection of the signed-in account, in the server's order.
    const std::vector<AgentConnection>& agentConnections() const { return state_.connections; }
    const AvailabilityLoadState& agentConnectionsLoadState() const { return state_.connectionsLoadState; }
    // Per server project; a missing entry means not read yet.
    const std::unordered_map<UUID, AgentReportingState>& agentReportingStates() const { return state_.reportingStates; }

    // --- Plain state

    std::int64_t agentConnectionsRequestRevision() const { return state_.connectionsRevision; }
    std::int64_t agentReportingRequestRevision() const { return state_.reportingRevision; }
    // Projects this client turned reporting on for since the last clear: shown on whatever
    // a later read says, since reporting cannot be turned off.
    const std::unordered_set<UUID>& agentReportingConfirmedOn() const { return state_.confirmedOn; }

    // --- Agent reporting

    // The shared projects whose reporting is read, from the store's bindings and workspaces.
    std::vector<AgentProjectRef> agentReportingTargets() const;
    bool hasUnreadAgentReportingTargets() const;
    // Re-reads every target's reporting in fixed groups of `maxConcurrent` reads (at least
    // one), a group starting only once the previous one has finished, and replaces the map.
    Task<void> refreshAgentReportingStates(int maxConcurrent);
    // Turns reporting on for the open shared project, or the given one: none on success,
    // else the sentence to show.
    Task<std::optional<std::string>> enableAgentReporting();
    Task<std::optional<std::string>> enableAgentReporting(AgentProjectRef project);
    // Forgets every reporting state; unless keeping the revision, running refreshes drop
    // their answers too.
    void clearAgentReportingStates(bool keepingRevision);

    // --- Connections

    // The open project's binding when it is shared: the project the connect sheet and the
    // Connections pane work on.
    std::optional<SharedWorkspaceProjectBinding> agentConnectionTargetProject() const;
    Task<void> refreshAgentConnections();
    void clearAgentConnections(bool keepingRevision);
    using SetupResult = std::expected<AgentConnectionSetup, AgentConnectionsProblem>;
    Task<SetupResult> loadAgentConnectionSetup();
    Task<SetupResult> loadAgentConnectionSetup(SharedWorkspaceProjectBinding binding);
    // Creates, shares and opens a project, then turns its reporting on.
    Task<AgentProjectCreation> createProjectForAgents(std::string name, ProjectBoardMode boardMode,
                                                      std::optional<UUID> ownerTeamID);
    // None once disconnected (and the list re-read), else the sentence to show.
    Task<std::optional<std::string>> disconnectAgentConnection(UUID connectionID);

    // The watch's clock and sleep; the sleep answers false when it was cut short.
    struct WatchClock {
        std::function<Instant()> now;
        std::function<Task<bool>(double seconds)> sleep;
    };
    // Re-reads the list every `interval` seconds until a new connection of the kind on the
    // project (outside `excluding`) is connected, or `timeout` seconds have passed; the
    // list is read at least once. Without a clock, the store's scheduler keeps the time.
    Task<AgentConnectionWaitOutcome> awaitNewAgentConnection(AgentConnectionClientKind kind, UUID projectID,
                                                             std::unordered_set<UUID> excluding, double timeout,
                                                             double interval);
    Task<AgentConnectionWaitOutcome> awaitNewAgentConnection(AgentConnectionClientKind kind, UUID projectID,
                                                             std::unordered_set<UUID> excluding, double timeout,
                                                             double interval, WatchClock clock);

    // --- Consent

    // The pending request, for the account the review was opened for.
    Task<std::expected<AgentConsent, AgentConsentFailure>> readAgentConsent(UUID authorizationID, UUID accountID);
    Task<std::expected<AgentConsentCallback, AgentConsentFailure>> decideAgentConsent(UUID authorizationID,
                                                                                      UUID accountID,
                                                                                      AgentConsentDecision decision);

private:
    // The store was bound to another account: everything goes, and every answer still on
    // its way for the previous account is dropped.
    void forgetAccount();

    std::optional<UUID> signedInUserID() const;
    Task<bool> schedulerSleep(double seconds);
    Task<std::optional<std::string>> accessToken();
    Task<AgentReportingState> agentReportingState(AgentProjectRef project, std::string accessToken);
    Task<std::expected<std::string, AgentConsentFailure>> consentAccess(UUID accountID, std::uint64_t generation);
    bool consentStillCurrent(const UUID& accountID, std::uint64_t generation) const;
    // A dropped connections answer leaves `loading` for `idle` while its revision is
    // current, also when its task was cancelled.
    void dropConnectionsAnswer(std::int64_t revision);

    void setConnections(std::vector<AgentConnection> value);
    void setConnectionsLoadState(AvailabilityLoadState value);
    void setReportingStates(std::unordered_map<UUID, AgentReportingState> value);

    WorkspaceKernelPort& port_;
    SharingStore& sharing_;
    SignedInAccount& account_;
    ConnectionsState state_;
};

}  // namespace dovede
