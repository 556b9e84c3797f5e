#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/stores/AuthSessionProvider.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class AccessStore;
class AccountDataFolder;
class SharedWorkspaceAPIClienting;
class SharedWorkspaceSyncing;
class WorkspaceKernelPort;
class WorkspaceStore;
struct WorkspaceStoreConfiguration;

// The signed-in account, a service of the kernel: the session the store acts as and where
// a fresh one is asked for, the account's scope, the listing that authorises deciding a
// workspace's deletion, and the workspace server and sync clients. The kernel owns one and
// hands it to the feature stores that talk to the server as the account; a store that keeps
// only one area of the server takes that area's client through a narrow source instead
// (AreaClientSource). Nothing here is observed; a change of the session or the listing is
// counted as a change of state.
class SignedInAccount {
public:
    using SessionProvider = AuthSessionProvider;
    // Makes the workspace server client for a base address.
    using APIClientFactory = std::function<std::shared_ptr<SharedWorkspaceAPIClienting>(const std::string& baseURL)>;

    // Takes the configured session, the server client's factory and the sync client out of
    // the configuration; what it writes into the kernel goes through the port, and the
    // commands it builds take their identifiers from the data folder.
    SignedInAccount(WorkspaceKernelPort& port, const AccountDataFolder& folder, WorkspaceStoreConfiguration& configuration);
    ~SignedInAccount();
    SignedInAccount(const SignedInAccount&) = delete;
    SignedInAccount& operator=(const SignedInAccount&) = delete;

    // The e-mail address trimmed of white space and new lines, then lower-cased: the key of
    // the account's data folder.
    static std::string accountKey(std::string_view email);

    // --- The session

    // Set by a load, refreshed by a session lookup; none when signed out.
    const std::optional<AuthSession>& loadedSession() const;
    void setLoadedSession(std::optional<AuthSession> session);
    // Where a session lookup asks for a valid session; none: the loaded session is used.
    void setSessionProvider(SessionProvider provider);
    // The session afresh from the provider (else the loaded one); cancelled when the
    // account or its scope changed while it was asked.
    Task<SessionLookup> currentSessionOrThrow();
    // The same lookup for an operation that talks to the server: none (with
    // `requiredMessage`, when given, in the store's last error) when there is none or the
    // lookup failed; a lookup overtaken by another account or scope answers none and says
    // nothing.
    Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage);
    // The signed-in user; none when signed out.
    std::optional<UUID> userID() const;
    // The session and its provider of an account load, and the server client pointed at
    // the address (made for it the first time); an unusable address leaves the client.
    void signIn(const AuthSession& session, const std::string& apiBaseURLString, SessionProvider provider);

    // --- The account's scope

    // A handle that answers the store while it lives and nothing afterwards; it owns
    // nothing, so work that keeps it (a queued shared write) never keeps the store alive.
    std::weak_ptr<WorkspaceStore> lifetimeHandle();
    // Raised by every reset of the account's scope (see SharedAccountScope).
    std::uint64_t accountScopeGeneration() const;
    // Forgets what belonged to the previous account's shared state in every feature store;
    // answers to requests made before are dropped.
    void forgetPreviousAccountState();
    // The account's own part of that reset: answers in flight dropped, the listing and the
    // authorised user forgotten.
    void forgetAccount();
    // Raised by each account load, so that answers to requests made for an earlier
    // account are dropped.
    std::uint64_t availabilityRequestRevision() const;
    // Drops the time-away answers still on their way for the previous user.
    void dropAvailabilityAnswers();

    // --- The listing that authorises deciding a workspace's deletion

    // The user whose workspace listing authorises deciding a workspace's deletion, and
    // whether a listing has been accepted since; both are forgotten with the account.
    const std::optional<UUID>& syncAuthorizationUserID() const;
    bool hasAcceptedWorkspaceListing() const;
    // From now on, deciding a workspace's deletion waits for a listing of the user's
    // workspaces.
    void requireWorkspaceListing(UUID userID);
    void acceptWorkspaceListing();
    // Forgets the server listing of the previous user; a listing must be accepted again.
    void forgetWorkspaceListing();

    // --- The workspace server and the sync clients

    // The workspace server client; made for the base address by each account load.
    const std::shared_ptr<SharedWorkspaceAPIClienting>& sharedAPIClient() const;
    void setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client);
    // A driver without local projects attaches to a server: a new client for the address
    // (none without a factory), no listing accepted and no user authorised.
    void attachServer(const std::string& apiBaseURLString);
    // The shared workspace sync client; none on a store without one.
    SharedWorkspaceSyncing* sharedSyncClient() const;
    const std::shared_ptr<SharedWorkspaceSyncing>& sharedSync() const;
    // Starts the shared refresh of the account in the background.
    void startSharedRefresh();
    // Queues a command as a write of the active shared project and answers how it ended;
    // a miss carries the sync failure's sentence.
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                              std::optional<DecisionBasis> pressed = std::nullopt);
    // Where a shared write reads the project's members, so that a blocker handed to one goes
    // after her person; the access rules are made after the account, so they are handed in
    // once they exist (FeatureStoreAssembly.cpp).
    void readMembersFrom(const AccessStore& access);

private:
    WorkspaceKernelPort& port_;
    const AccountDataFolder& folder_;
    const AccessStore* members_ = nullptr;
    SessionProvider sessionProvider_;
    APIClientFactory clientFactory_;
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient_;
    std::shared_ptr<SharedWorkspaceSyncing> sharedSync_;

    std::optional<AuthSession> loadedSession_;
    std::uint64_t availabilityRequestRevision_ = 0;
    std::optional<UUID> syncAuthorizationUserID_;
    bool hasAcceptedWorkspaceListing_ = false;
};

}  // namespace dovede
