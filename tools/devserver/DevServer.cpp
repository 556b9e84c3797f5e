#include "devserver/DevServer.hpp"

#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <string_view>
#include <nlohmann/json.hpp>
#include <thread>
#include <unordered_map>

#include "core/json/Iso8601.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"
#include "devserver/AccessTokenSigner.hpp"
#include "devserver/FaultScript.hpp"
#include "devserver/answers/LargeAnswerTurns.hpp"
#include "devserver/logs/RefusedAppendRows.hpp"
#include "devserver/bodies/JsonBodyCost.hpp"
#include "devserver/bodies/JsonTopLevelFields.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/PresignedStorage.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/front/SignInTurnKey.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRoutes.hpp"
#include "devserver/agents/LoopbackOrigins.hpp"
#include "devserver/agents/McpChallenge.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/PasswordHasher.hpp"
#include "devserver/people/PersonRecordRules.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;

constexpr std::size_t minimumPasswordLength = 8;
constexpr std::size_t maximumPasswordLength = 1024;

using ApiReply::answer;
using ApiReply::errorBody;
using ApiReply::fail;

// The request's JSON object with the named text fields, or nothing (the answer is set).
std::optional<Json> textFields(const httplib::Request& request, httplib::Response& response,
                               std::initializer_list<const char*> names) {
    Json body = Json::parse(request.body, nullptr, false);
    bool valid = body.is_object();
    for (const char* name : names) valid = valid && body.contains(name) && body[name].is_string();
    if (!valid) {
        fail(response, 422, "The request body is not valid.", "invalid_body");
        return std::nullopt;
    }
    return body;
}

// The declared body length; an unreadable one counts as too large.
std::uint64_t contentLength(const std::string& text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return std::stoull(text);
}

// Carries a scripted envelope change from before routing to after it, within one request.
constexpr const char* envelopeFaultHeader = "X-Dovede-Test-Envelope-Fault";
// Carries a scripted drop of the answer from before routing to after it.
constexpr const char* dropAfterHandlingHeader = "X-Dovede-Test-Drop-After-Handling";

std::string tokenHash(const std::string& token) { return sha256::hexDigest(token); }

// Whether the path is a project's events ("/api/v1/workspaces/{id}/projects/{id}/events"),
// whose POST is an append. Read on the connections' loop for every request: no pattern.
bool isAppendPath(std::string_view path) {
    constexpr std::string_view start = "/api/v1/workspaces/";
    constexpr std::string_view end = "/events";
    if (!path.starts_with(start) || !path.ends_with(end)) return false;
    path.remove_prefix(start.size());
    path.remove_suffix(end.size());
    const auto slash = path.find('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    const std::string_view rest = path.substr(slash);
    constexpr std::string_view projects = "/projects/";
    return rest.starts_with(projects) && rest.size() > projects.size() &&
           rest.find('/', projects.size()) == std::string_view::npos;
}

Json userJSON(const StoredUser& user) {
    Json out = {{"id", user.id},
                {"email", user.email},
                {"created_at", iso8601::format(Instant::fromUnixSeconds(user.createdAt))}};
    if (user.displayName) out["display_name"] = *user.displayName;
    return out;
}

// Access tokens whose signature was checked, with their claims: a token is a fixed text
// signed by this process's key, so its check gives the same answer for as long as the
// process runs, and only its expiry is read again (the session behind it is asked every
// time). Forgets every token once it holds `atMost`.
class VerifiedTokens {
public:
    std::optional<AccessTokenClaims> verify(const AccessTokenSigner& signer, const std::string& token,
                                            std::int64_t now) {
        {
            std::lock_guard lock(mutex_);
            if (const auto known = claims_.find(token); known != claims_.end()) {
                if (known->second.expiresAt <= now) return std::nullopt;
                return known->second;
            }
        }
        auto claims = signer.verify(token, now);
        if (!claims) return std::nullopt;
        std::lock_guard lock(mutex_);
        if (claims_.size() >= atMost) claims_.clear();
        claims_.emplace(token, *claims);
        return claims;
    }

private:
    static constexpr std::size_t atMost = 16'384;
    std::mutex mutex_;
    std::unordered_map<std::string, AccessTokenClaims> claims_;
};

}  // namespace

struct DevServer::Impl {
    DevServerOptions options;
    std::unique_ptr<AccountDatabase> database;
    std::unique_ptr<WorkspaceDatabase> workspaces;
    std::unique_ptr<ProjectLogs> logs;
    std::unique_ptr<PresignedStorage> storage;
    std::unique_ptr<WorkspaceRoutes> workspaceRoutes;
    std::unique_ptr<FaultScript> faults;
    std::shared_ptr<LargeAnswerTurns> largeAnswers;
    std::shared_ptr<RefusedAppendRows> refusedAppendRows;
    AccessTokenSigner signer;
    VerifiedTokens verifiedTokens;
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::thread thread;
    // A password check for unknown addresses costs what a real one does, so the answer's
    // timing does not tell which addresses have accounts.
    std::string decoyHash;

    Impl(DevServerOptions chosen, std::unique_ptr<AccountDatabase> db, std::unique_ptr<WorkspaceDatabase> shared,
         AccessTokenSigner key)
        : options(std::move(chosen)), database(std::move(db)), workspaces(std::move(shared)), signer(std::move(key)) {
        storage = std::make_unique<PresignedStorage>(options.dataFolder / "blobs");
        largeAnswers = std::make_shared<LargeAnswerTurns>(options.largeAnswersPerAccount, options.largeAnswersAtOnce);
        refusedAppendRows = std::make_shared<RefusedAppendRows>();
        FrontEndHooks hooks;
        hooks.bodyLimit = [this](const RequestHead& head) { return bodyLimit(head.path); };
        hooks.screen = [this](const RequestHead& head, std::string_view body) { return screen(head, body); };
        // A stored object's bytes are kept as they come, never parsed.
        hooks.largeBodyTakesTurn = [](const RequestHead& head) { return !head.path.starts_with("/storage/"); };
        // An account's connections, large bodies and requests waiting for a worker count
        // against its own bounds, so it cannot take what others need.
        hooks.holder = [this](const RequestHead& head) { return holder(head); };
        hooks.turnKey = [](const RequestHead& head, std::string_view body) {
            return SignInTurnKey::of(head.routedPath, body);
        };
        // An account's appends, from however many connections and to whatever project, are
        // answered one after another (`appendsPerAccount` at once): one sending many at once
        // takes no more of the workers than that, and the others wait their turn, holding no
        // worker, instead of being turned away.
        hooks.holderTurnKind = [](const RequestHead& head) {
            return head.method == "POST" && isAppendPath(head.routedPath) ? std::string("append") : std::string();
        };
        hooks.holderTurnRule = HolderTurnRule{
            options.appendsPerAccount, options.projectTurnWait.value_or(ProjectLogs::defaultTurnWait),
            ProjectLogs::defaultTurnHold,
            EarlyAnswer{429, "Your earlier changes to shared projects are still being saved. Try again shortly.",
                        "too_many_appends", ProjectLogs::busyRetryAfterSeconds}};
        hooks.awaitsHolderTurn = options.awaitingAppendTurn;
        hooks.answerWritten = options.answerWritten;
        // An MCP endpoint's header section past its limits is refused with its challenge too.
        hooks.headerRefusalFields = [this](const RequestHead& head) { return challengeFields(head); };
        hooks.gate = [this](const RequestHead& head) { return gate(head); };
        hooks.admit = [this](const RequestHead& head) { return admit(head); };
        // An object's bytes go to disk as they arrive: the route copies them to their
        // staging file from there, so none is ever held in memory whole.
        hooks.spoolsBody = [](const RequestHead& head) { return head.path.starts_with("/storage/"); };
        hooks.spoolFolder = options.dataFolder / "blobs";
        hooks.errorBody = [](const EarlyAnswer& refusal) { return errorBody(refusal.message, refusal.code); };
        hooks.now = options.connectionClock;
        hooks.awaitsLargeBodyTurn = options.awaitingLargeBodyTurn;
        server = makeFrontEndServer(options.connections, std::move(hooks));
        logs = std::make_unique<ProjectLogs>(*workspaces, EventGroupCommitter::Committing{}, ProjectLogs::defaultTurnHold,
                                             options.projectTurnWait.value_or(ProjectLogs::defaultTurnWait),
                                             ProjectLogs::TurnHooks{options.whileProjectTurnHeld});
        if (options.testFaults) {
            auto sleeper = options.sleeper ? options.sleeper
                                           : [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
            faults = std::make_unique<FaultScript>(std::move(sleeper));
        }
        decoyHash = PasswordHasher::hash(randomToken(), options.passwordIterations);
    }

    std::int64_t now() const {
        if (options.clock) return options.clock();
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // A new session for the user: {"user", "access_token", "refresh_token"}.
    bool answerNewSession(const StoredUser& user, httplib::Response& response) {
        const std::string sessionID = UUID::random().lowercaseString();
        const std::string refreshToken = randomToken();
        const std::int64_t issuedAt = now();
        if (!database->createSession(sessionID, user.id, tokenHash(refreshToken), issuedAt,
                                     issuedAt + options.refreshTokenLifetimeSeconds)) {
            fail(response, 500, "The session could not be saved.", "storage_failed");
            return false;
        }
        answerSession(user, sessionID, refreshToken, response);
        return true;
    }

    void answerSession(const StoredUser& user, const std::string& sessionID, const std::string& refreshToken,
                       httplib::Response& response) {
        const std::int64_t issuedAt = now();
        const std::string access =
            signer.sign({user.id, sessionID, issuedAt + options.accessTokenLifetimeSeconds}, issuedAt);
        answer(response, {{"user", userJSON(user)}, {"access_token", access}, {"refresh_token", refreshToken}});
    }

    // The user and session behind an Authorization field's bearer token, or nothing.
    std::optional<std::pair<StoredUser, std::string>> bearer(const std::string& header) {
        constexpr std::string_view prefix = "Bearer ";
        std::optional<AccessTokenClaims> claims;
        if (header.starts_with(prefix)) claims = verifiedTokens.verify(signer, header.substr(prefix.size()), now());
        if (claims && database->sessionIsActive(claims->sessionID)) {
            if (auto user = database->userByID(claims->userID)) return std::make_pair(*user, claims->sessionID);
        }
        return std::nullopt;
    }

    // The account a request counts against: the one its bearer token names (its signature
    // and expiry checked as every route checks them, remembered once checked), or none.
    std::string holder(const RequestHead& head) {
        constexpr std::string_view prefix = "Bearer ";
        const std::string header = head.header("Authorization").value_or("");
        if (!header.starts_with(prefix)) return {};
        const auto claims = verifiedTokens.verify(signer, header.substr(prefix.size()), now());
        return claims ? claims->userID : std::string();
    }

    // The user behind the request's bearer token, or nothing (the 401 is set).
    std::optional<std::pair<StoredUser, std::string>> authorised(const httplib::Request& request,
                                                                 httplib::Response& response) {
        if (auto caller = bearer(request.get_header_value("Authorization"))) return caller;
        fail(response, 401, "Your session has expired. Please sign in again.", "not_authenticated");
        return std::nullopt;
    }

    // An MCP endpoint's request without a live agent token: refused with the endpoint's
    // challenge before anything else answers it (no other status, whatever the method, the
    // path's encoding, the framing or the body's timing), so an agent app that meets any
    // refusal there learns where to authorize itself.
    // A page of another site learns nothing there, not even that it needs a token.
    std::optional<EarlyAnswer> gate(const RequestHead& head) {
        if (!McpChallenge::namesEndpoint(head.routedPath)) return std::nullopt;
        const std::string canonical = "http://127.0.0.1:" + std::to_string(port);
        if (const auto page = head.header("Origin"); page && !LoopbackOrigins::isOwn(canonical, *page)) {
            return EarlyAnswer{403, "Requests from a web page of another site are not accepted.", "forbidden_origin",
                               std::nullopt};
        }
        if (workspaceRoutes->holdsLiveAgentToken(head.header("Authorization").value_or(""))) return std::nullopt;
        EarlyAnswer refusal{401, "This request needs a valid access token for an agent connection.", "invalid_token",
                            std::nullopt};
        refusal.fields = challengeFields(head);
        return refusal;
    }

    // The challenge an MCP endpoint's refusals carry, at the name the caller used; none for
    // any other path.
    std::vector<std::pair<std::string, std::string>> challengeFields(const RequestHead& head) const {
        if (!McpChallenge::namesEndpoint(head.routedPath)) return {};
        const std::string canonical = "http://127.0.0.1:" + std::to_string(port);
        // An absolute-form target names the host it was sent to in place of the Host field.
        const std::string host = head.authority.empty() ? head.header("Host").value_or("") : head.authority;
        const std::string origin = LoopbackOrigins::reachedAt(canonical, host);
        return {{std::string(McpChallenge::fieldName),
                 McpChallenge::fieldValue(origin, McpChallenge::projectSegment(head.routedPath))}};
    }

    // Whether a body is read at all, decided from the header section alone: the caller
    // must hold what the route will ask for (a storage link's signature, an agent's or an
    // account's token, a workspace's membership), so nobody else has a body held while it
    // arrives. The routes check the same again, and everything else, once it is in.
    std::optional<EarlyAnswer> admit(const RequestHead& head) {
        const std::string& path = head.path;
        if (path.starts_with("/storage/")) {
            httplib::Params query;
            httplib::detail::parse_query_text(head.query, query);
            const auto value = [&query](const char* name) {
                const auto found = query.find(name);
                return found == query.end() ? std::string() : found->second;
            };
            if (storage->verify(head.method, path.substr(std::string_view("/storage/").size()), value("expires"),
                                value("signature"), now())) {
                return std::nullopt;
            }
            EarlyAnswer refusal{403, "The transfer link has expired or is not valid.", "", std::nullopt};
            refusal.plainText = true;
            return refusal;
        }
        // The routes that take no account's token: signing in, an agent app's own
        // authorization, and the test routes (which a server serves only for tests).
        for (const char* open : {"/api/v1/auth/signup", "/api/v1/auth/login", "/api/v1/auth/refresh",
                                 "/api/v1/auth/session", "/register", "/authorize", "/token"}) {
            if (path == open) return std::nullopt;
        }
        if (path.starts_with("/test/")) return std::nullopt;
        const std::string authorization = head.header("Authorization").value_or("");
        // An agent's request: `gate` has let its token by.
        if (McpChallenge::namesEndpoint(head.routedPath)) return std::nullopt;
        const auto caller = bearer(authorization);
        if (!caller) return EarlyAnswer{401, "Your session has expired. Please sign in again.", "not_authenticated", std::nullopt};
        // "/api/v1/workspaces/<id>/…": a route of that workspace, for its members only.
        constexpr std::string_view workspaces = "/api/v1/workspaces/";
        if (path.starts_with(workspaces)) {
            const std::string rest = path.substr(workspaces.size());
            const std::string named = rest.substr(0, rest.find('/'));
            if (recordID(named) && !workspaceRoutes->reachesWorkspace(named, caller->first)) {
                return EarlyAnswer{404, "Workspace not found.", "WORKSPACE_NOT_FOUND", std::nullopt};
            }
        }
        return std::nullopt;
    }

    void signup(const httplib::Request& request, httplib::Response& response) {
        auto body = textFields(request, response, {"email", "password"});
        if (!body) return;
        const std::string email = EmailAddress::normalized((*body)["email"].get<std::string>());
        const std::string password = (*body)["password"].get<std::string>();
        const auto at = email.find('@');
        // The address is shown to other members and starts the account's name: each side of
        // the "@" is visible text by the rules of a name (a local part of one zero-width
        // space would start a blank name), whatever its length, and holds no other at sign
        // of any form (a fullwidth one would make a second address of it beside her name).
        if (at == std::string::npos || at == 0 || at + 1 == email.size() || email.size() > 320 ||
            ShownName::shownTextFault(std::string_view(email).substr(0, at)) ||
            ShownName::shownTextFault(std::string_view(email).substr(at + 1)) ||
            ShownName::holdsAtSign(std::string_view(email).substr(0, at)) ||
            ShownName::holdsAtSign(std::string_view(email).substr(at + 1))) {
            fail(response, 422, "Enter a valid e-mail address.", "invalid_email");
            return;
        }
        // Her address is shown beside her name to tell her from a member of the same name: it
        // may not be a look-alike of another's either (each side of the "@" judged alone).
        if (ShownName::mixesScripts(std::string_view(email).substr(0, at)) ||
            ShownName::mixesScripts(std::string_view(email).substr(at + 1))) {
            fail(response, 422,
                 "An e-mail address cannot mix letters of different scripts in one word, such as Latin and Cyrillic.",
                 "invalid_email");
            return;
        }
        // The part before the "@" starts her name: it holds what names are made of, beside the
        // ASCII characters addresses use (a plus sign of a sub-address is made a space in her
        // name), so no symbol, modifier letter or epigraphic letter reaches her name.
        if (ShownName::writtenNameFault(std::string_view(email).substr(0, at))) {
            fail(response, 422,
                 "An e-mail address can hold only letters, accents and digits names are written with, with "
                 "punctuation and the ASCII characters addresses use: no symbols, emoji, modifier letters or letters "
                 "of old or technical writing.",
                 "invalid_email");
            return;
        }
        if (password.size() < minimumPasswordLength || password.size() > maximumPasswordLength) {
            fail(response, 422, "The password must have at least 8 characters.", "weak_password");
            return;
        }
        // The sign-up asks for no name; the account starts with the part of the address
        // before the "@", by the profile's rules, which members see until the person
        // changes it in Profile: cleaned, and "Teammate" where what is left is no name (a
        // word mixing scripts), as the app names such a member.
        if (options.beforePasswordCheck) options.beforePasswordCheck(email);
        StoredUser user{UUID::random().uuidString(), email, PasswordHasher::hash(password, options.passwordIterations),
                        TeamMemberDisplayNames::fallbackName(email), now()};
        auto created = database->createUser(user);
        if (!created) {
            fail(response, 500, "The account could not be saved.", "storage_failed");
            return;
        }
        if (!*created) {
            fail(response, 409, "An account with this e-mail address already exists.", "email_taken");
            return;
        }
        answerNewSession(user, response);
    }

    // The account the e-mail and password sign in; an unknown address costs the same
    // hashing as a wrong password.
    std::optional<StoredUser> signIn(const std::string& emailText, const std::string& password) {
        if (options.beforePasswordCheck) options.beforePasswordCheck(EmailAddress::normalized(emailText));
        const std::optional<StoredUser> user = database->userByEmail(EmailAddress::normalized(emailText));
        const bool matches = PasswordHasher::verify(password, user ? user->passwordHash : decoyHash) && user;
        return matches ? user : std::nullopt;
    }

    void login(const httplib::Request& request, httplib::Response& response) {
        auto body = textFields(request, response, {"email", "password"});
        if (!body) return;
        const auto user = signIn((*body)["email"].get<std::string>(), (*body)["password"].get<std::string>());
        if (!user) {
            fail(response, 401, "Incorrect e-mail address or password.", "invalid_credentials");
            return;
        }
        answerNewSession(*user, response);
    }

    void refresh(const httplib::Request& request, httplib::Response& response) {
        auto body = textFields(request, response, {"refresh_token"});
        if (!body) return;
        const std::string presented = (*body)["refresh_token"].get<std::string>();
        const std::string successor = randomToken();
        const std::int64_t issuedAt = now();
        auto rotation = database->rotateRefreshToken(tokenHash(presented), tokenHash(successor), issuedAt,
                                                     issuedAt + options.refreshTokenLifetimeSeconds);
        std::optional<StoredUser> user = rotation ? database->userByID(rotation->userID) : std::nullopt;
        if (!user) {
            fail(response, 401, "Your session has expired. Please sign in again.", "invalid_refresh_token");
            return;
        }
        answerSession(*user, rotation->sessionID, successor, response);
    }

    void me(const httplib::Request& request, httplib::Response& response) {
        auto caller = authorised(request, response);
        if (!caller) return;
        answer(response, {{"user", userJSON(caller->first)}});
    }

    void updateProfile(const httplib::Request& request, httplib::Response& response) {
        auto caller = authorised(request, response);
        if (!caller) return;
        auto body = textFields(request, response, {"display_name"});
        if (!body) return;
        // Other members' lists, and the account's person in every project, show the name as
        // it is stored.
        const std::string given = (*body)["display_name"].get<std::string>();
        if (const auto fault = ShownName::personNameFault(given)) {
            fail(response, 422, std::string(*fault), "invalid_display_name");
            return;
        }
        const std::string name = text::trimmed(given);
        if (!database->setDisplayName(caller->first.id, name)) {
            fail(response, 500, "The profile could not be saved.", "storage_failed");
            return;
        }
        StoredUser updated = caller->first;
        updated.displayName = name;
        workspaceRoutes->accountRenamed(updated);
        answer(response, {{"user", userJSON(updated)}});
    }

    void logout(const httplib::Request& request, httplib::Response& response) {
        auto caller = authorised(request, response);
        if (!caller) return;
        database->revokeSession(caller->second);
        answer(response, {{"message", "Signed out."}});
    }

    // The largest body the route takes. The path is the one sent: one spelled with escapes
    // gets the general limit, which is never larger than its own.
    std::size_t bodyLimit(std::string_view path) const {
        if (path.starts_with("/storage/")) return static_cast<std::size_t>(options.maximumAttachmentBytes);
        if (path == "/api/v1/workspaces/imports") return options.maximumImportBytes;
        if (path == "/api/v1/workspaces/share-local-project") return options.maximumShareBytes;
        if (path == "/world-model/ingest/dovede") return options.maximumWorldModelIngestBytes;
        if (path.starts_with("/api/v1/auth/") || path.starts_with("/api/v1/account/")) {
            return options.maximumRequestBytes;
        }
        return std::max(options.maximumRequestBytes, options.maximumWorkspaceRequestBytes);
    }

    // Every body but a stored object's bytes and the authorization forms is JSON: it must say so, which a web page cannot
    // without the browser asking this server first, and it must not nest deeper or hold
    // more elements than any handler walks safely. Checked before any handler sees it.
    std::optional<EarlyAnswer> screen(const RequestHead& head, std::string_view body) const {
        if (body.empty() || head.path.starts_with("/storage/")) return std::nullopt;
        std::string mediaType = head.header("Content-Type").value_or("");
        mediaType = text::trimmed(mediaType.substr(0, mediaType.find(';')));
        std::ranges::transform(mediaType, mediaType.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The browser's sign-in form and an app's token request are form-encoded, as the
        // authorization protocol has them; neither acts on a session a page could ride on.
        if ((head.path == "/authorize" || head.path == "/token") && mediaType == "application/x-www-form-urlencoded") {
            return std::nullopt;
        }
        if (mediaType != "application/json") {
            return EarlyAnswer{415, "The request body must be JSON, sent as application/json.", "unsupported_media_type", std::nullopt};
        }
        const auto extent = JsonNesting::extent(body);
        if (extent.depth > JsonNesting::maximumDepth) {
            return EarlyAnswer{422, "The request body nests too deeply.", "invalid_body", std::nullopt};
        }
        // A parser holds a number's text whole before it can say what it is (and quotes it in
        // its error): a body of one huge number would cost several times its size.
        if (!JsonNumberLength::isWithinLimit(body)) {
            return EarlyAnswer{422, "The request body holds a number longer than any value it can carry.", "invalid_body",
                               std::nullopt};
        }
        // Within the cap, what the elements would take once parsed is bounded too (bodies
        // smaller than this parse to a few MiB at most, whatever they hold). Both bounds keep
        // nothing of the body, so they come before any check that keeps some of it.
        constexpr std::size_t countedFrom = 256 * 1024;
        if (extent.elements > bodyLimit(head.path) / std::max<std::size_t>(1, options.bytesPerJsonElement) ||
            (body.size() > countedFrom && !JsonBodyCost::fits(body, JsonBodyCost::allowance(body.size())))) {
            return EarlyAnswer{413, "The request body holds too many elements.", "request_too_large", std::nullopt};
        }
        // A parser keeps one of a field given twice, and another reader of the body (a
        // request's turn, say) may take the other: no route is given such a body. The names
        // are told apart by sorting them, in time and memory within a small multiple of the
        // body whatever they are (`JsonTopLevelFields`).
        if (JsonTopLevelFields::namesAFieldTwice(body)) {
            return EarlyAnswer{400, "The request body names a field twice.", "invalid_body", std::nullopt};
        }
        return std::nullopt;
    }

    // Runs the scripted fault for the request, if any; true when it replaced the answer.
    bool applyFault(const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/test/faults") return false;
        auto fault = faults->take(request.method, request.path);
        if (!fault) return false;
        if (fault->delay.count() > 0) faults->sleep(fault->delay);
        if (fault->envelopes) {
            // Marks the answer for the post-routing step, which changes its envelopes.
            response.set_header(envelopeFaultHeader, *fault->envelopes);
            return false;
        }
        if (fault->dropAfterHandling) {
            // Marks the answer for the post-routing step, which drops it once the route ran.
            response.set_header(dropAfterHandlingHeader, "1");
            return false;
        }
        if (fault->drop) {
            // Headers go out, then the connection closes before the promised body.
            response.status = 200;
            response.set_content_provider(1024, "application/json",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else if (fault->noContent) {
            response.status = 204;
        } else if (fault->garbled) {
            response.status = fault->status.value_or(200);
            response.set_content("<html>\x01 this is not JSON", "application/json");
        } else if (fault->redirectTo) {
            response.status = fault->status.value_or(307);
            response.set_header("Location", *fault->redirectTo);
        } else if (fault->status) {
            fail(response, *fault->status, fault->message, fault->code, fault->latestSequence);
        } else {
            return false;
        }
        if (fault->retryAfter) response.set_header("Retry-After", *fault->retryAfter);
        response.set_header("Connection", "close");
        return true;
    }

    void routeFaults() {
        server->Post("/test/faults", [this](const httplib::Request& request, httplib::Response& response) {
            auto fault = FaultScript::parse(request.body);
            if (!fault) return fail(response, 422, "The fault does not read.", "invalid_body");
            faults->add(std::move(*fault));
            answer(response, nlohmann::json::object());
        });
        server->Delete("/test/faults", [this](const httplib::Request&, httplib::Response& response) {
            faults->clear();
            answer(response, nlohmann::json::object());
        });
        server->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.has_header(dropAfterHandlingHeader)) {
                // What the route did stays done; only its answer is lost on the way.
                response.headers.erase(dropAfterHandlingHeader);
                response.body.clear();
                response.headers.erase("Content-Length");
                response.status = 200;
                response.set_content_provider(1024, "application/json",
                                              [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                response.set_header("Connection", "close");
                return;
            }
            if (!response.has_header(envelopeFaultHeader)) return;
            const std::string change = response.get_header_value(envelopeFaultHeader);
            response.headers.erase(envelopeFaultHeader);
            if (response.status == 200) {
                // The length of the answer was counted before this step; count it again.
                response.set_content(FaultScript::alterEnvelopes(response.body, change), "application/json");
                response.headers.erase("Content-Length");
                response.set_header("Content-Length", std::to_string(response.body.size()));
            }
        });
    }

    void route() {
        // The transport's ceiling is the largest body any route takes; each route's own
        // limit is checked from Content-Length before its body is read.
        server->set_payload_max_length(static_cast<std::size_t>(std::max<std::int64_t>(
            {static_cast<std::int64_t>(options.maximumRequestBytes), options.maximumAttachmentBytes,
             static_cast<std::int64_t>(options.maximumImportBytes), static_cast<std::int64_t>(options.maximumShareBytes),
             static_cast<std::int64_t>(options.maximumWorldModelIngestBytes)})));
        server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (faults && applyFault(request, response)) return httplib::Server::HandlerResponse::Handled;
            const std::size_t limit = bodyLimit(request.path);
            const bool hasBody = request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
            // A refused body is never read, so the connection cannot carry another request.
            if (hasBody && !request.has_header("Content-Length")) {
                fail(response, 411, "The request needs a Content-Length.", "length_required");
                response.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (hasBody && contentLength(request.get_header_value("Content-Length")) > limit) {
                fail(response, 413, "The request is too large.", "request_too_large");
                response.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        auto bind = [this](void (Impl::*handler)(const httplib::Request&, httplib::Response&)) {
            return [this, handler](const httplib::Request& request, httplib::Response& response) {
                (this->*handler)(request, response);
            };
        };
        server->Post("/api/v1/auth/signup", bind(&Impl::signup));
        server->Post("/api/v1/auth/login", bind(&Impl::login));
        server->Post("/api/v1/auth/refresh", bind(&Impl::refresh));
        server->Post("/api/v1/auth/session", [](const httplib::Request&, httplib::Response& response) {
            fail(response, 501, "Sign-in with the identity service is not available on this server.",
                 "provider_not_configured");
        });
        server->Get("/api/v1/auth/me", bind(&Impl::me));
        server->Patch("/api/v1/account/profile", bind(&Impl::updateProfile));
        server->Post("/api/v1/auth/logout", bind(&Impl::logout));
        WorkspaceRoutesContext routesContext{
            *workspaces, *database, *logs, *storage,
            [this](const httplib::Request& request, httplib::Response& response) -> std::optional<StoredUser> {
                auto caller = authorised(request, response);
                if (!caller) return std::nullopt;
                return caller->first;
            },
            [this] { return now(); }, [this] { return "http://127.0.0.1:" + std::to_string(port); },
            options.maximumAttachmentBytes};
        routesContext.signIn = [this](const std::string& email, const std::string& password) {
            return signIn(email, password);
        };
        routesContext.testRoutes = options.testFaults;
        routesContext.whileIngesting = options.whileIngesting;
        routesContext.answerPageBytes = options.answerPageBytes;
        routesContext.largeAnswers = largeAnswers;
        routesContext.refusedAppendRows = refusedAppendRows;
        routesContext.beforeAnswerPiece = options.beforeAnswerPiece;
        routesContext.beforeAnswerPage = options.beforeAnswerPage;
        routesContext.beforeSharePiece = options.beforeSharePiece;
        workspaceRoutes = std::make_unique<WorkspaceRoutes>(std::move(routesContext));
        workspaceRoutes->install(*server);
        if (faults) routeFaults();
        // Anything else, including a body over the limit, gets the same JSON error form.
        server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                const int status = response.status;
                const std::string message = status == 413 ? "The request is too large." : "Not found.";
                fail(response, status, message, status == 413 ? "request_too_large" : "not_found");
            }
        });
        server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            fail(response, 500, "The server could not complete the request.", "internal_error");
        });
    }
};

DevServer::DevServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::expected<std::unique_ptr<DevServer>, std::string> DevServer::open(DevServerOptions options) {
    std::error_code error;
    std::filesystem::create_directories(options.dataFolder, error);
    if (error) return std::unexpected("The data folder could not be created: " + error.message() + ".");
    ::chmod(options.dataFolder.c_str(), 0700);
    auto database = AccountDatabase::open(options.dataFolder);
    if (!database) return std::unexpected(database.error());
    auto workspaces = WorkspaceDatabase::open(options.dataFolder);
    if (!workspaces) return std::unexpected(workspaces.error());
    auto signer = AccessTokenSigner::fromDataFolder(options.dataFolder);
    if (!signer) return std::unexpected(signer.error());
    auto impl = std::make_unique<Impl>(std::move(options), std::move(*database), std::move(*workspaces),
                                       std::move(*signer));
    // Every project's snapshot is rebuilt from its stored log before the port opens.
    if (auto failure = impl->logs->loadAll()) return std::unexpected(*failure);
    impl->route();
    // A person under an account's id that an older server let another member name is set
    // right before anyone reads it.
    impl->workspaceRoutes->setAccountPeopleRight();
    if (impl->options.port == 0) {
        impl->port = impl->server->bind_to_any_port("127.0.0.1");
    } else if (impl->server->bind_to_port("127.0.0.1", impl->options.port)) {
        impl->port = impl->options.port;
    } else {
        impl->port = -1;
    }
    if (impl->port <= 0) return std::unexpected(std::string("The port could not be opened on 127.0.0.1."));
    return std::unique_ptr<DevServer>(new DevServer(std::move(impl)));
}

DevServer::~DevServer() {
    stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int DevServer::port() const { return impl_->port; }

void DevServer::start() {
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    while (!impl_->server->is_running()) std::this_thread::yield();
}

void DevServer::run() { impl_->server->listen_after_bind(); }

void DevServer::stop() { impl_->server->stop(); }

FaultScript* DevServer::faults() { return impl_->faults.get(); }

ProjectLogs& DevServer::projectLogs() { return *impl_->logs; }

const LargeAnswerTurns& DevServer::largeAnswers() const { return *impl_->largeAnswers; }

}  // namespace dovede::devserver
