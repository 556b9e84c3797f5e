// The signed-in account: the session and its lookup, the account's scope and listing, and
// the workspace server and sync clients.
#include "core/stores/SignedInAccount.hpp"
#include "core/sync/SharedAccountScope.hpp"

#include <regex>

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/EmailAddress.hpp"

namespace dovede {

namespace {

// A base address the server client can use: a scheme, "://" and a host.
bool isUsableBaseURL(const std::string& text) {
    static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9+.\-]*://[^\s/?#]+[^\s]*$)");
    return std::regex_match(text, pattern);
}

// Said of a write that did not land when nothing more precise is known.
constexpr const char* unconfirmedWriteMessage = "Shared workspace edits require network access.";

}  // namespace

SignedInAccount::SignedInAccount(WorkspaceKernelPort& port, const AccountDataFolder& folder,
                                 WorkspaceStoreConfiguration& configuration)
    : port_(port),
      folder_(folder),
      clientFactory_(std::move(configuration.sharedAPIClientFactory)),
      sharedSync_(std::move(configuration.sharedSync)),
      loadedSession_(std::move(configuration.loadedSession)) {}

SignedInAccount::~SignedInAccount() = default;

std::string SignedInAccount::accountKey(std::string_view email) { return EmailAddress::normalized(email); }

// --- The session

const std::optional<AuthSession>& SignedInAccount::loadedSession() const { return loadedSession_; }
void SignedInAccount::setLoadedSession(std::optional<AuthSession> session) {
    loadedSession_ = std::move(session);
    port_.countStateChange();
}
void SignedInAccount::setSessionProvider(SessionProvider provider) { sessionProvider_ = std::move(provider); }

std::optional<UUID> SignedInAccount::userID() const {
    return loadedSession_ ? std::optional<UUID>(loadedSession_->user.id) : std::nullopt;
}

Task<std::optional<AuthSession>> SignedInAccount::currentSession(std::optional<std::string> requiredMessage) {
    SessionLookup lookup = co_await currentSessionOrThrow();
    if (lookup) {
        if (*lookup) co_return *lookup;
        if (requiredMessage) port_.setLastError(*requiredMessage);
        co_return std::nullopt;
    }
    if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return std::nullopt;
    if (requiredMessage) port_.setLastError(sessionFailureMessage(lookup.error(), *requiredMessage));
    co_return std::nullopt;
}

Task<SessionLookup> SignedInAccount::currentSessionOrThrow() {
    if (!sessionProvider_) co_return SessionLookup(loadedSession_);

    const std::uint64_t generation = port_.accountScopeGeneration();
    const std::optional<UUID> asked = userID();

    std::expected<AuthSession, AuthError> provided = co_await sessionProvider_();

    // The store may have been re-pointed at another project or account while it waited:
    // a late answer must not overwrite the new scope's session.
    if (port_.accountScopeGeneration() != generation || userID() != asked) {
        co_return std::unexpected(SessionLookupFailure(SessionLookupCancelled{}));
    }
    if (!provided) co_return std::unexpected(SessionLookupFailure(provided.error()));

    loadedSession_ = *provided;
    port_.countStateChange();
    port_.setLoadedAccountEmail(EmailAddress::normalized(provided->user.email));
    co_return SessionLookup(std::optional<AuthSession>(*provided));
}

void SignedInAccount::signIn(const AuthSession& session, const std::string& apiBaseURLString,
                             SessionProvider provider) {
    loadedSession_ = session;
    port_.countStateChange();
    sessionProvider_ = std::move(provider);
    if (!isUsableBaseURL(apiBaseURLString)) return;
    if (sharedAPIClient_) {
        sharedAPIClient_->setBaseURL(apiBaseURLString);
    } else if (clientFactory_) {
        sharedAPIClient_ = clientFactory_(apiBaseURLString);
    }
}

// --- The account's scope

std::weak_ptr<WorkspaceStore> SignedInAccount::lifetimeHandle() { return port_.lifetimeHandle(); }
void SignedInAccount::readMembersFrom(const AccessStore& access) { members_ = &access; }
// Taken from the account, so that the sync layer below the stores names no store.
SharedAccountScope SharedAccountScope::capture(const SignedInAccount& account) {
    SharedAccountScope scope;
    scope.generation = account.accountScopeGeneration();
    if (const auto& session = account.loadedSession()) scope.userID = session->user.id;
    if (const auto& client = account.sharedAPIClient()) scope.baseURL = client->baseURL();
    return scope;
}

std::uint64_t SignedInAccount::accountScopeGeneration() const { return port_.accountScopeGeneration(); }
void SignedInAccount::forgetPreviousAccountState() { port_.runAccountReset(); }
void SignedInAccount::forgetAccount() {
    ++availabilityRequestRevision_;
    forgetWorkspaceListing();
    syncAuthorizationUserID_.reset();
}
std::uint64_t SignedInAccount::availabilityRequestRevision() const { return availabilityRequestRevision_; }
void SignedInAccount::dropAvailabilityAnswers() { ++availabilityRequestRevision_; }

// --- The listing

const std::optional<UUID>& SignedInAccount::syncAuthorizationUserID() const { return syncAuthorizationUserID_; }
bool SignedInAccount::hasAcceptedWorkspaceListing() const { return hasAcceptedWorkspaceListing_; }
void SignedInAccount::requireWorkspaceListing(UUID userID) { syncAuthorizationUserID_ = userID; }
void SignedInAccount::acceptWorkspaceListing() {
    hasAcceptedWorkspaceListing_ = true;
    port_.countStateChange();
}
void SignedInAccount::forgetWorkspaceListing() {
    port_.setSharedWorkspaces({});
    hasAcceptedWorkspaceListing_ = false;
    port_.countStateChange();
}

// --- The workspace server and the sync clients

const std::shared_ptr<SharedWorkspaceAPIClienting>& SignedInAccount::sharedAPIClient() const {
    return sharedAPIClient_;
}
void SignedInAccount::setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client) {
    sharedAPIClient_ = std::move(client);
}
void SignedInAccount::attachServer(const std::string& apiBaseURLString) {
    hasAcceptedWorkspaceListing_ = false;
    port_.countStateChange();
    syncAuthorizationUserID_.reset();
    port_.setSharedWorkspaces({});
    sharedAPIClient_ = clientFactory_ ? clientFactory_(apiBaseURLString) : nullptr;
}
SharedWorkspaceSyncing* SignedInAccount::sharedSyncClient() const { return sharedSync_.get(); }
const std::shared_ptr<SharedWorkspaceSyncing>& SignedInAccount::sharedSync() const { return sharedSync_; }

void SignedInAccount::startSharedRefresh() {
    if (!sharedSync_) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    port_.tasks().start(sync->refreshSharedWorkspaceState());
}

Task<SharedWriteResult> SignedInAccount::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                                           std::optional<DecisionBasis> pressed) {
    if (!sharedSync_) {
        co_return SharedWriteResult::notLanded(port_.lastError().value_or(unconfirmedWriteMessage));
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    // A blocker handed to a member whose person the project lacks is sent as it is: a
    // member's person is the server's to write (or hers), and the server adds it with the
    // blocker.
    SharedWriteResult result = co_await sync->submitSharedWrite(std::move(command), kind, std::move(pressed));
    // A client that words no failure leaves the sentence of the store's last error.
    if (const auto* miss = std::get_if<SharedWriteResult::NotLanded>(&result.value); miss && miss->message.empty()) {
        const auto& lastError = port_.lastError();
        result = SharedWriteResult::notLanded(lastError && !lastError->empty() ? *lastError
                                                                               : std::string(unconfirmedWriteMessage));
    }
    co_return result;
}

}  // namespace dovede
