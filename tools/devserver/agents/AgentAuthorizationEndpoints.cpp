/*
 * Acts as an OAuth authorization server whose clients, requests, codes, tokens and connections are
 * JSON documents in the workspace database. A registration leaves a client document, both
 * authorize handlers put their parameters through the same check, and a successful sign-in leaves
 * a pending authorization. The token endpoint then turns a code or a refresh token into a new pair
 * of tokens. The connection document ties the tokens together: its status and token_generation
 * decide whether a refresh token is still honoured, so an exchange reads it, advances it and
 * stores it in one batch with the new tokens.
 */
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "core/services/http/HTTPURL.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/text/ShownName.hpp"
#include "devserver/agents/AgentTokens.hpp"
#include "devserver/agents/LoopbackOrigins.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

// How an outside AI application authorizes itself for one project's MCP endpoint: it
// reads where to go from the metadata documents, registers its return addresses, sends
// the user's browser to the sign-in form with a PKCE challenge and the project's MCP URL
// as the resource, and, once the user approved the request in Dovede, exchanges its code
// for a short-lived access token and a rotating refresh token. A refused request stores
// nothing; every text an app supplies is escaped before it reaches a page.
namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::timestamp;
using namespace AgentTokens;

// The refusal in registerClient spells this bound out as 10, so the two change together.
constexpr std::size_t maximumRedirectURIs = 10;
// Counted in bytes. The state travels through the form's hidden field, the stored authorization
// and the redirect back, so its length is bounded once, in check.
constexpr std::size_t maximumStateLength = 1024;
// One list serves three uses: what the metadata documents advertise, what check accepts, and what
// an app gets when it names no scope.
const std::set<std::string> oauthScopes = {"dovede.read", "dovede.create", "dovede.report", "dovede.complete"};

// The protocol's error answer, as JSON.
void oauthError(Response& response, int status, const std::string& error, const std::string& description) {
    answer(response, {{"error", error}, {"error_description", description}}, status);
    response.set_header("Cache-Control", "no-store");
}

// A return address an app may register: https anywhere, plain http only back to this
// computer, without a fragment or credentials in it, in printable ASCII without a backslash
// as the app opens it: a host in other letters (a Cyrillic "а" that reads as a Latin one)
// registers in its ASCII form or not at all.
bool acceptableRedirect(const std::string& text) {
    // Looked for in the raw text, wherever it stands: an address with an @ only in its query is
    // refused as well.
    if (text.find('#') != std::string::npos || text.find('@') != std::string::npos) return false;
    const bool printable = std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The range leaves out the space (32), the delete character (127) and each byte of a
        // non-ASCII UTF-8 letter (128 and up). Browsers read a backslash as a slash, so with one
        // in the text the host parsed here and the host opened could differ.
        return byte >= 33 && byte <= 126 && byte != '\\';
    });
    if (!printable) return false;
    // Registration lets in only addresses that parse here. signInForm and authorizeSignIn rely on
    // that when they take the host of a registered address without testing the parse again.
    const auto parsed = HTTPURL::parse(text);
    return parsed && parsed->mayCarryCredentials();
}

// PKCE verifiers and S256 challenges use the same unreserved alphabet.
bool unreservedText(const std::string& text, std::size_t least, std::size_t most) {
    // The cast matters: isalnum is undefined for a negative value, which a non-ASCII char is where
    // char is signed. Both bounds are inclusive.
    return text.size() >= least && text.size() <= most && std::ranges::all_of(text, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
           });
}

// Splits at spaces and gives no empty words. For "a  b" the first round takes "a" and moves to
// index 2, the second finds a space right there and adds nothing, and the third runs to the end of
// the text and takes "b".
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Only the title is escaped here. The body goes in as markup, so a caller escapes each outside
// text before putting it in.
std::string page(const std::string& title, const std::string& body) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + htmlEscaped(title) +
           "</title><style>body{font:15px system-ui,sans-serif;max-width:28rem;margin:4rem auto;padding:0 1rem;color:#222}"
           "label{display:block;margin:.8rem 0 .2rem}input[type=email],input[type=password]{width:100%;padding:.4rem}"
           "button{margin-top:1rem;padding:.5rem 1rem}.problem{color:#a00}</style></head><body>" +
           body + "</body></html>";
}

// One object serves all of these routes, and httplib runs requests on several threads. It
// therefore keeps nothing about a request in its members: what must happen as one step is under a
// mutex, and the rest is in the database.
class AgentAuthorizationEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // One exchange at a time, so a code or refresh token is honoured once.
    std::mutex tokenMutex;
    // One registration at a time, so the bound on unused ones holds.
    std::mutex registrationMutex;

    // The authorization server is this server as the request reached it, so an app given
    // "localhost" and one given 127.0.0.1 each find every address under the name it knows.
    std::string issuer(const Request& request) const { return shared.baseURLFor(request); }

    void protectedResource(const Request& request, Response& response) {
        // The unchecked dereference rests on the route, whose pattern lets only a UUID reach this
        // handler. The address is built from recordID's form of the id, which is also the form
        // check demands of the resource parameter.
        const std::string resource = issuer(request) + "/mcp/" + *recordID(request.matches[1]);
        answer(response, {{"resource", resource},
                          {"authorization_servers", Json::array({issuer(request)})},
                          {"scopes_supported", oauthScopes},
                          {"bearer_methods_supported", Json::array({"header"})}});
    }

    void authorizationServer(const Request& request, Response& response) {
        // These lists promise what the handlers enforce: check accepts only "code" and S256, and
        // token only the two grants. "none" tells apps that they have no client secret; the
        // exchanges compare the client id alone. A change on either side needs the other.
        const std::string base = issuer(request);
        answer(response, {{"issuer", base},
                          {"authorization_endpoint", base + "/authorize"},
                          {"token_endpoint", base + "/token"},
                          {"registration_endpoint", base + "/register"},
                          {"scopes_supported", oauthScopes},
                          {"response_types_supported", Json::array({"code"})},
                          {"grant_types_supported", Json::array({"authorization_code", "refresh_token"})},
                          {"token_endpoint_auth_methods_supported", Json::array({"none"})},
                          {"code_challenge_methods_supported", Json::array({"S256"})}});
    }

    // An app registration that never started an authorization and is older than a day.
    bool forgotten(const Json& client) const {
        // A document without an issue time counts as issued at 0 and so as long past its day. The
        // limit itself is already too late, while a used registration is kept whatever its age.
        return !client.value("used", false) &&
               shared.now() >= client.value("client_id_issued_at", std::int64_t{0}) + unusedRegistrationLifetimeSeconds;
    }

    // Forgets the registrations past their day; the unused ones left from `address`, oldest first.
    std::vector<std::int64_t> unusedRegistrationsFrom(const std::string& address) {
        // Call with registrationMutex held. The scan covers the registrations of all addresses and
        // deletes the expired ones whoever made them, but reports only those of the given address.
        // As this clearing happens on a new registration, an expired document can still be stored
        // when an app turns up with it; check therefore applies forgotten itself.
        std::vector<std::int64_t> issued;
        for (const auto& text : db.documents(clientKind)) {
            const Json client = Json::parse(text, nullptr, false);
            // Parsing without exceptions turns unreadable text into a discarded value, which is
            // not an object, so one bad document does not stop the scan.
            if (!client.is_object()) continue;
            if (forgotten(client)) {
                db.deleteDocument(clientKind, client.value("client_id", ""));
            } else if (!client.value("used", false) && client.value("registered_from", "") == address) {
                issued.push_back(client.value("client_id_issued_at", std::int64_t{0}));
            }
        }
        // Ascending, so that the caller finds the oldest at the front.
        std::ranges::sort(issued);
        return issued;
    }

    void registerClient(const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return oauthError(response, 400, "invalid_client_metadata", "The registration must be a JSON object.");
        // A missing list becomes null and is refused by the array test below, together with an
        // empty one.
        const Json uris = body.value("redirect_uris", Json());
        if (!uris.is_array() || uris.empty() || uris.size() > maximumRedirectURIs ||
            !std::ranges::all_of(uris, [](const Json& uri) { return uri.is_string(); })) {
            return oauthError(response, 400, "invalid_redirect_uri", "The registration needs 1 to 10 return addresses.");
        }
        // One unacceptable address refuses the whole registration; the acceptable ones are not
        // kept on their own.
        for (const auto& uri : uris) {
            if (!acceptableRedirect(uri.get<std::string>())) {
                return oauthError(response, 400, "invalid_redirect_uri",
                                  "A return address must use https, or plain http only to this computer (127.0.0.1, "
                                  "[::1] or localhost), without a fragment or credentials, in printable ASCII (a host in "
                                  "other letters in its xn-- form).");
            }
        }
        // The default stands only when the field is absent. A name that is given but unusable is
        // refused, not replaced.
        std::string name = "AI app";
        if (body.contains("client_name")) {
            const auto given = nameField(body, "client_name");
            if (!given || ShownName::holdsControl(*given) || ShownName::holdsDirectionControl(*given)) {
                return oauthError(response, 400, "invalid_client_metadata", "The app's name must hold 1 to 200 characters.");
            }
            // The consent sheet and the connections list show the name as a name: one that
            // shows nothing (a zero-width space alone), hides text in it or mixes scripts as
            // only a look-alike does is refused with the rule's own sentence.
            if (const auto fault = ShownName::visibleNameFault(*given)) {
                return oauthError(response, 400, "invalid_client_metadata", "The app's name is not usable: " + std::string(*fault));
            }
            name = *given;
        }
        // Counting and adding under one lock, so that registrations sent together cannot pass
        // the bound.
        std::lock_guard lock(registrationMutex);
        const auto unused = unusedRegistrationsFrom(request.remote_addr);
        // With the oldest issued 600 seconds ago, the wait is the registration lifetime less 600.
        // The clock is read again after the scan and may have moved on, hence the floor of 1.
        // front() needs an element, so the bound has to stay above zero.
        if (unused.size() >= maximumUnusedRegistrationsPerAddress) {
            // Room returns when the oldest of them is forgotten.
            const std::int64_t wait = std::max<std::int64_t>(
                1, unused.front() + unusedRegistrationLifetimeSeconds - shared.now());
            oauthError(response, 429, "temporarily_unavailable",
                       "Too many apps were registered from this address without being used. Try again later.");
            response.set_header("Retry-After", std::to_string(wait));
            return;
        }
        const std::string id = newID();
        Json client = {{"client_id", id},
                       {"client_name", name},
                       {"redirect_uris", uris},
                       {"client_id_issued_at", shared.now()}};
        // The address and the used mark are the server's own bookkeeping. They go into the stored
        // copy only, and the answer below is built from client so that the app does not see them.
        Json stored = client;
        stored["registered_from"] = request.remote_addr;
        stored["used"] = false;
        // The owner is empty because an app registers before any user has signed in.
        if (!db.putDocument(clientKind, id, "", stored.dump())) {
            return oauthError(response, 500, "server_error", "The registration could not be saved.");
        }
        Json out = client;
        out["token_endpoint_auth_method"] = "none";
        out["grant_types"] = {"authorization_code", "refresh_token"};
        out["response_types"] = {"code"};
        answer(response, out, 201);
    }

    // An authorization request as the app sent it, checked.
    struct AuthorizationRequest {
        // The whole stored registration, bookkeeping included, because authorizeSignIn writes it
        // back with its used mark set.
        Json client;
        std::string redirectURI;
        std::string state;
        std::string challenge;
        // Sorted, without duplicates, and holding dovede.read once check has returned the request.
        std::vector<std::string> scopes;
        // Kept exactly as the app sent it, since an exchange that names a resource is compared
        // with this text.
        std::string resource;
        std::string projectID;
    };

    // A refusal before the return address is trusted is shown to the user; any later one
    // goes back to the app at its return address.
    struct Refusal {
        bool toApp = false;
        // One of the protocol's fixed words, which refuse puts into the address unescaped. The
        // description can quote the app's own text, such as an unknown scope, and is escaped
        // there.
        std::string error;
        std::string description;
    };

    // The order matters. The client and its return address are settled first, because a refusal
    // marked toApp sends the browser to the redirect_uri of the request, and by then that must be
    // one the app registered. Nothing is stored here, so both authorize handlers can call it.
    std::variant<AuthorizationRequest, Refusal> check(const Request& request) {
        // httplib gives an empty string for an absent parameter, so the tests below treat missing
        // and empty alike.
        const auto param = [&](const char* key) { return request.get_param_value(key); };
        AuthorizationRequest out;
        const auto id = recordID(param("client_id"));
        const auto stored = id ? db.document(clientKind, *id) : std::nullopt;
        out.client = stored ? Json::parse(*stored, nullptr, false) : Json();
        if (!out.client.is_object() || forgotten(out.client)) {
            return Refusal{false, "invalid_client", "This app is not registered with this Dovede server."};
        }
        out.redirectURI = param("redirect_uri");
        const Json& registered = out.client["redirect_uris"];
        // Compared as exact text: another port, a trailing slash or an added query makes it a
        // different address.
        if (std::ranges::find(registered, Json(out.redirectURI)) == registered.end()) {
            return Refusal{false, "invalid_request", "The return address is not one this app registered."};
        }
        out.state = param("state");
        const auto toApp = [](const std::string& error, const std::string& description) {
            return Refusal{true, error, description};
        };
        if (out.state.size() > maximumStateLength) return toApp("invalid_request", "The state is too long.");
        if (param("response_type") != "code") {
            return toApp("unsupported_response_type", "Only the authorization code flow is offered.");
        }
        out.challenge = param("code_challenge");
        // A SHA-256 digest has 32 bytes, or 256 bits. At 6 bits a character that takes 43
        // characters of base64url without padding, so both bounds are 43.
        if (param("code_challenge_method") != "S256" || !unreservedText(out.challenge, 43, 43)) {
            return toApp("invalid_request", "A PKCE code challenge with the S256 method is required.");
        }
        out.scopes = words(param("scope"));
        // An app that names no scope asks for all of them, and the user sees that full list in the
        // request.
        if (out.scopes.empty()) out.scopes.assign(oauthScopes.begin(), oauthScopes.end());
        for (const auto& scope : out.scopes) {
            if (!oauthScopes.contains(scope)) return toApp("invalid_scope", "Unknown permission: " + scope + ".");
        }
        // unique drops only neighbouring duplicates and binary_search needs order, so the sort
        // comes first. "dovede.report dovede.read dovede.read" ends as dovede.read, dovede.report.
        std::ranges::sort(out.scopes);
        out.scopes.erase(std::unique(out.scopes.begin(), out.scopes.end()), out.scopes.end());
        if (!std::ranges::binary_search(out.scopes, std::string("dovede.read"))) {
            return toApp("invalid_scope", "Reading the project's agent tasks (dovede.read) must be requested.");
        }
        out.resource = param("resource");
        // A project's MCP address under either name of this server.
        std::optional<std::string> project;
        // The resource must equal the address rebuilt from its id, so a spelling that recordID
        // reads but returns changed is refused. Only the form is judged here: whether the project
        // exists, and whether the user reaches it, is settled after sign-in by reachedProject.
        for (const auto& origin : LoopbackOrigins::own(shared.context.baseURL())) {
            const std::string prefix = origin + "/mcp/";
            const auto named = out.resource.starts_with(prefix) ? recordID(out.resource.substr(prefix.size())) : std::nullopt;
            if (named && out.resource == prefix + *named) project = named;
        }
        if (!project) {
            return toApp("invalid_target", "The resource must be a project's MCP address on this server.");
        }
        out.projectID = *project;
        return out;
    }

    // The address and state come straight from the request. They are used only on the toApp path,
    // which check takes after it has matched the address.
    void refuse(const Refusal& refusal, const std::string& redirectURI, const std::string& state, Response& response) {
        if (!refusal.toApp) {
            response.set_content(page("Can't connect this app",
                                      "<h1>Can't connect this app</h1><p class=\"problem\">" +
                                          htmlEscaped(refusal.description) + "</p>"),
                                 "text/html; charset=utf-8");
            response.status = 400;
            return;
        }
        // A registered address may bring its own query. One ending in "/back?app=1" goes on with
        // "&error=", one without a query with "?error=".
        std::string to = redirectURI + (redirectURI.find('?') == std::string::npos ? "?" : "&");
        to += "error=" + refusal.error + "&error_description=" + queryEscaped(refusal.description);
        if (!state.empty()) to += "&state=" + queryEscaped(state);
        // 303 makes the browser fetch the address with GET, also when the refusal answers the
        // form's POST.
        response.set_redirect(to, 303);
    }

    void signInForm(const Request& request, const AuthorizationRequest& checked, const std::string& problem,
                    Response& response, int status = 200) {
        // The hidden fields carry the app's parameters from the GET to the POST, where check reads
        // them afresh. A parameter that check starts to read must join this list, or it is lost
        // when the form is sent.
        std::string hidden;
        for (const char* key : {"response_type", "client_id", "redirect_uri", "state", "code_challenge",
                                "code_challenge_method", "scope", "resource"}) {
            hidden += "<input type=\"hidden\" name=\"" + std::string(key) + "\" value=\"" +
                      htmlEscaped(request.get_param_value(key)) + "\">";
        }
        // The host is shown so that the user can see where the app takes them back to. The parse
        // succeeds because check matched the address against the registered ones.
        const std::string host = HTTPURL::parse(checked.redirectURI)->host;
        std::string body = "<h1>Connect an app to Dovede</h1><p><strong>" +
                           htmlEscaped(checked.client["client_name"].get<std::string>()) +
                           "</strong> asks to report work to a Dovede project. It returns to <strong>" +
                           htmlEscaped(host) + "</strong>.</p><p>Sign in, then review the request in Dovede.</p>";
        if (!problem.empty()) body += "<p class=\"problem\">" + htmlEscaped(problem) + "</p>";
        body += "<form method=\"post\" action=\"/authorize\">" + hidden +
                "<label for=\"email\">E-mail</label><input id=\"email\" type=\"email\" name=\"email\" required>"
                "<label for=\"password\">Password</label><input id=\"password\" type=\"password\" name=\"password\" required>"
                "<button type=\"submit\">Sign in and review</button></form>";
        response.set_content(page("Connect an app to Dovede", body), "text/html; charset=utf-8");
        response.set_header("Cache-Control", "no-store");
        response.status = status;
    }

    void authorizeForm(const Request& request, Response& response) {
        auto checked = check(request);
        if (auto* refusal = std::get_if<Refusal>(&checked)) {
            return refuse(*refusal, request.get_param_value("redirect_uri"), request.get_param_value("state"), response);
        }
        signInForm(request, std::get<AuthorizationRequest>(checked), "", response);
    }

    // The project of the MCP address, when the account reaches it.
    std::optional<StoredProject> reachedProject(const std::string& projectID, const StoredUser& user) {
        // The MCP address names a project but no workspace, so the workspace is looked up across
        // all projects before access can be asked. An unknown project and one the account may not
        // enter both give nothing; the response filled by the access check is dropped, and the
        // caller words a single refusal for both.
        for (const auto& candidate : db.allProjects()) {
            if (candidate.id != projectID) continue;
            Response scratch;
            auto reached = shared.projectAccess(candidate.workspaceID, projectID, user, scratch);
            return reached ? std::optional(std::move(reached->project)) : std::nullopt;
        }
        return std::nullopt;
    }

    void authorizeSignIn(const Request& request, Response& response) {
        // Checked again from the start: these fields come back from the browser and may differ
        // from those the form was made with.
        auto checked = check(request);
        if (auto* refusal = std::get_if<Refusal>(&checked)) {
            return refuse(*refusal, request.get_param_value("redirect_uri"), request.get_param_value("state"), response);
        }
        const auto& authorizationRequest = std::get<AuthorizationRequest>(checked);
        // Without a sign-in function each attempt ends like a wrong password, with the form shown
        // again and a 401.
        const auto user = shared.context.signIn
                              ? shared.context.signIn(request.get_param_value("email"), request.get_param_value("password"))
                              : std::nullopt;
        if (!user) return signInForm(request, authorizationRequest, "Incorrect e-mail address or password.", response, 401);
        const auto project = reachedProject(authorizationRequest.projectID, *user);
        if (!project) {
            return refuse({true, "invalid_target", "This account does not reach the project of that MCP address."},
                          authorizationRequest.redirectURI, authorizationRequest.state, response);
        }
        const std::string id = newID();
        // "state" is the progress of this request; the app's own state value is kept as
        // "oauth_state". The client, return address, challenge and resource are stored under the
        // names that exchangeCode reads from a code's document. The client's name is copied, so
        // the request can be shown without the registration.
        const Json authorization = {{"authorization_id", id},
                                    {"owner_user_id", user->id},
                                    {"workspace_id", project->workspaceID},
                                    {"project_id", project->id},
                                    {"client_name", authorizationRequest.client["client_name"]},
                                    {"client_id", authorizationRequest.client["client_id"]},
                                    {"kind_hint", "other"},
                                    {"redirect_uri", authorizationRequest.redirectURI},
                                    {"redirect_host", HTTPURL::parse(authorizationRequest.redirectURI)->host},
                                    {"requested_scopes", authorizationRequest.scopes},
                                    {"oauth_state", authorizationRequest.state},
                                    {"code_challenge", authorizationRequest.challenge},
                                    {"resource", authorizationRequest.resource},
                                    {"expires_at", shared.now() + authorizationLifetimeSeconds},
                                    {"state", "pending"}};
        // A copy, since the checked request is const. The registration is rewritten only on its
        // first use; after that it no longer expires or counts towards its address's bound.
        Json client = authorizationRequest.client;
        const bool firstUse = !client.value("used", false);
        client["used"] = true;
        std::vector<WorkspaceDatabase::Document> writes = {{authorizationKind, id, user->id, authorization.dump()}};
        // The registration started an authorization: it is kept from now on.
        if (firstUse) writes.push_back({clientKind, client["client_id"].get<std::string>(), "", client.dump()});
        if (!db.putDocuments(writes)) {
            return oauthError(response, 500, "server_error", "The request could not be saved.");
        }
        // The browser hands the request to the Dovede app, where the user reviews it.
        const std::string link = "dovede://connect/" + id;
        // The page is for a browser that does not follow a link into an app. Setting the content
        // leaves the status at 303, so the redirect and the page go out together.
        response.set_redirect(link, 303);
        response.set_content(page("Continue in Dovede", "<h1>Continue in Dovede</h1><p>Review the request in the Dovede app. "
                                                        "If it did not open, <a href=\"" + htmlEscaped(link) +
                                                        "\">open it here</a>.</p>"),
                             "text/html; charset=utf-8");
    }

    // A new access token and refresh token of the connection's current generation.
    Json issueTokens(const Json& connection, std::vector<WorkspaceDatabase::Document>& writes) {
        // Only adds to writes; the caller stores them before it answers. The plain tokens are in
        // the returned JSON alone, while the documents are keyed by their digests. An access token
        // carries its own expiry, whereas a refresh token is bounded by the connection's
        // refresh_deadline.
        const std::string access = randomToken();
        const std::string refresh = randomToken();
        const std::string owner = connection["owner_user_id"];
        const Json generation = connection.value("token_generation", 0);
        writes.push_back({accessTokenKind, accessDigest(access), owner,
                          Json{{"connection_id", connection["connection_id"]},
                               {"created_at", timestamp(shared.now())},
                               {"expires_at", shared.now() + accessTokenLifetimeSeconds},
                               {"generation", generation}}
                              .dump()});
        writes.push_back({refreshTokenKind, refreshDigest(refresh), owner,
                          Json{{"connection_id", connection["connection_id"]},
                               {"client_id", connection.value("client_id", "")},
                               {"generation", generation},
                               {"used", false}}
                              .dump()});
        // Told from the connection's granted scopes, not from anything in the token request, and
        // joined by single spaces as in "dovede.read dovede.report".
        std::string scope;
        for (const auto& granted : connection["scopes"]) {
            if (!scope.empty()) scope += ' ';
            scope += granted.get<std::string>();
        }
        return {{"access_token", access},
                {"token_type", "Bearer"},
                {"expires_in", accessTokenLifetimeSeconds},
                {"refresh_token", refresh},
                {"scope", scope}};
    }

    // The connection renewed for 30 more days, its earlier tokens ended.
    void renew(Json& connection) {
        // Call before issueTokens, which stamps the tokens with this number: tokens made first
        // would carry the old generation, and their refresh token would be refused at its next
        // use. A connection without a generation counts as 0, so its first tokens are of
        // generation 1. The deadline is stored twice, as seconds to compare with and as a
        // timestamp.
        connection["token_generation"] = connection.value("token_generation", 0) + 1;
        connection["refresh_deadline"] = shared.now() + refreshLifetimeSeconds;
        connection["refresh_expires_at"] = timestamp(shared.now() + refreshLifetimeSeconds);
    }

    // A credential was presented twice, so it was copied: every token of the connection is
    // ended and it must be made again.
    void signOutForSafety(Json& connection) {
        // Changes only the JSON in hand; the caller has to store it. The status closes both
        // exchanges, and the raised generation leaves the refresh tokens already given out behind.
        connection["status"] = "reconnect_required";
        connection["revoked_reason"] = "reuse_detected";
        connection["revoked_at"] = timestamp(shared.now());
        connection["token_generation"] = connection.value("token_generation", 0) + 1;
        connection.erase("refresh_deadline");
        connection.erase("refresh_expires_at");
    }

    // A document that is absent, unreadable or not an object gives nothing, so callers have one
    // case to refuse.
    std::optional<Json> storedDocument(const char* kind, const std::string& id) {
        auto text = db.document(kind, id);
        Json found = text ? Json::parse(*text, nullptr, false) : Json();
        return found.is_object() ? std::optional(found) : std::nullopt;
    }

    void exchangeCode(const Request& request, Response& response) {
        const std::string code = request.get_param_value("code");
        // The code is looked up by its digest; the request's own text is not a key in the
        // database.
        auto grant = code.empty() ? std::nullopt : storedDocument(codeKind, codeDigest(code));
        if (!grant) return oauthError(response, 400, "invalid_grant", "The authorization code is not valid.");
        // Looked at before the expiry and the app's details, so a second presentation ends the
        // connection even when the code has run out since.
        if ((*grant)["used"] == true) {
            // A code presented twice was copied: the tokens it gave are ended with the connection.
            auto connection = storedDocument(connectionKind, grant->value("connection_id", ""));
            const std::string status = connection ? connection->value("status", "") : "";
            // Only a live connection is signed out. One that has already ended keeps the status
            // and reason it has.
            if (status == "connected" || status == "awaiting_verification") {
                signOutForSafety(*connection);
                db.putDocument(connectionKind, (*connection)["connection_id"].get<std::string>(),
                               (*connection)["owner_user_id"].get<std::string>(), connection->dump());
            }
            return oauthError(response, 400, "invalid_grant", "The authorization code was already used.");
        }
        if (shared.now() >= (*grant)["expires_at"].get<std::int64_t>()) {
            return oauthError(response, 400, "invalid_grant", "The authorization code expired: authorize again.");
        }
        if ((*grant)["client_id"] != request.get_param_value("client_id") ||
            (*grant)["redirect_uri"] != request.get_param_value("redirect_uri")) {
            return oauthError(response, 400, "invalid_grant", "The code was issued to another app or return address.");
        }
        // The resource is optional at this step, but one that is sent must be the one authorized.
        if (request.has_param("resource") && (*grant)["resource"] != request.get_param_value("resource")) {
            return oauthError(response, 400, "invalid_target", "The code was issued for another resource.");
        }
        const std::string verifier = request.get_param_value("code_verifier");
        if (!unreservedText(verifier, 43, 128)) {
            return oauthError(response, 400, "invalid_grant", "A PKCE code verifier of 43 to 128 characters is required.");
        }
        const auto digest = sha256::digest(verifier);
        // The S256 rule: the challenge is the base64url text of the verifier's SHA-256 digest. The
        // length is passed along because a digest may hold zero bytes.
        const std::string challenge =
            base64::encodeURL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
        const std::string expected = (*grant)["code_challenge"].get<std::string>();
        if (expected.empty() || challenge != expected) {
            return oauthError(response, 400, "invalid_grant", "The PKCE code verifier does not match the challenge.");
        }
        auto connection = storedDocument(connectionKind, (*grant)["connection_id"].get<std::string>());
        // A code opens a connection, so only one still awaiting verification will do. The exchange
        // leaves that status as it is, which is why exchangeRefresh accepts it next to
        // "connected".
        if (!connection || (*connection)["status"] != "awaiting_verification") {
            return oauthError(response, 400, "invalid_grant", "This connection was ended: authorize again.");
        }
        (*grant)["used"] = true;
        renew(*connection);
        std::vector<WorkspaceDatabase::Document> writes;
        const Json tokens = issueTokens(*connection, writes);
        const std::string owner = (*connection)["owner_user_id"];
        writes.push_back({codeKind, codeDigest(code), owner, grant->dump()});
        writes.push_back({connectionKind, (*connection)["connection_id"].get<std::string>(), owner, connection->dump()});
        // The used mark, the new generation and the tokens are written together. When that fails,
        // no token is handed out and the stored code is still unused.
        if (!db.putDocuments(writes)) return oauthError(response, 500, "server_error", "The tokens could not be saved.");
        answer(response, tokens);
        response.set_header("Cache-Control", "no-store");
    }

    void exchangeRefresh(const Request& request, Response& response) {
        const std::string presented = request.get_param_value("refresh_token");
        auto refresh = presented.empty() ? std::nullopt : storedDocument(refreshTokenKind, refreshDigest(presented));
        if (!refresh) return oauthError(response, 400, "invalid_grant", "The refresh token is not valid.");
        // Tested before the used mark, so a spent token sent under another client id is refused
        // without ending the connection.
        if ((*refresh)["client_id"] != request.get_param_value("client_id")) {
            return oauthError(response, 400, "invalid_grant", "The refresh token was issued to another app.");
        }
        auto connection = storedDocument(connectionKind, (*refresh)["connection_id"].get<std::string>());
        if (!connection) return oauthError(response, 400, "invalid_grant", "The refresh token is not valid.");
        const std::string owner = (*connection)["owner_user_id"];
        const std::string id = (*connection)["connection_id"];
        const std::string status = (*connection)["status"];
        // Comes before the reuse test, so presenting an old token does not overwrite why an ended
        // connection was ended.
        if (status != "connected" && status != "awaiting_verification") {
            return oauthError(response, 400, "invalid_grant", "This connection must be made again from the app.");
        }
        // A refresh token presented twice was copied: sign the connection out for safety.
        if ((*refresh)["used"] == true) {
            // This test has to precede the one on the generation. Say a token of generation 1 was
            // used and the connection moved to 2: presented again, it would fail there as merely
            // replaced, and the connection would live on. Here it raises the generation to 3,
            // which shuts out the refresh token of generation 2 as well.
            signOutForSafety(*connection);
            db.putDocument(connectionKind, id, owner, connection->dump());
            return oauthError(response, 400, "invalid_grant",
                              "This refresh token was already used, so the connection was signed out: connect again.");
        }
        // A token not yet used but of an earlier generation is only refused; the connection stays
        // as it is.
        if ((*refresh)["generation"] != connection->value("token_generation", 0)) {
            return oauthError(response, 400, "invalid_grant", "The refresh token was replaced: connect again.");
        }
        // Each exchange sets the deadline anew, so it passes only when no refresh has come for
        // that whole time. A connection without the field has no such limit.
        if (connection->contains("refresh_deadline") && shared.now() >= (*connection)["refresh_deadline"].get<std::int64_t>()) {
            (*connection)["status"] = "reconnect_required";
            (*connection)["revoked_at"] = timestamp(shared.now());
            // Storing the new status makes later refreshes stop at the status test above.
            db.putDocument(connectionKind, id, owner, connection->dump());
            return oauthError(response, 400, "invalid_grant", "The connection went unused for too long: connect again.");
        }
        (*refresh)["used"] = true;
        renew(*connection);
        std::vector<WorkspaceDatabase::Document> writes;
        const Json tokens = issueTokens(*connection, writes);
        // The spent token stays stored with its mark. Were it deleted, a second presentation would
        // look like an unknown token and the reuse could not be noticed.
        writes.push_back({refreshTokenKind, refreshDigest(presented), owner, refresh->dump()});
        writes.push_back({connectionKind, id, owner, connection->dump()});
        if (!db.putDocuments(writes)) return oauthError(response, 500, "server_error", "The tokens could not be saved.");
        answer(response, tokens);
        response.set_header("Cache-Control", "no-store");
    }

    void token(const Request& request, Response& response) {
        // Held until the exchange has stored its result. Of two requests sent together with one
        // code, the second therefore reads it as used and takes the reuse path, instead of both
        // getting tokens.
        std::lock_guard lock(tokenMutex);
        const std::string grantType = request.get_param_value("grant_type");
        if (grantType == "authorization_code") return exchangeCode(request, response);
        if (grantType == "refresh_token") return exchangeRefresh(request, response);
        oauthError(response, 400, "unsupported_grant_type", "Only authorization_code and refresh_token are offered.");
    }
};

}  // namespace

void installAgentAuthorizationEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AgentAuthorizationEndpoints>(shared);
    // Each handler holds its own share of the area, which keeps the object alive for as long as
    // the server has the routes. Unlike the world-model route, these do not pass through
    // shared.authenticated: an app has no bearer token at this point, so the handlers judge the
    // request themselves.
    const auto on = [area](auto handler) {
        return [area, handler](const Request& request, Response& response) { ((*area).*handler)(request, response); };
    };
    server.Get("/.well-known/oauth-protected-resource/mcp/" + uuidPattern,
               on(&AgentAuthorizationEndpoints::protectedResource));
    server.Get("/.well-known/oauth-authorization-server", on(&AgentAuthorizationEndpoints::authorizationServer));
    server.Post("/register", on(&AgentAuthorizationEndpoints::registerClient));
    server.Get("/authorize", on(&AgentAuthorizationEndpoints::authorizeForm));
    server.Post("/authorize", on(&AgentAuthorizationEndpoints::authorizeSignIn));
    server.Post("/token", on(&AgentAuthorizationEndpoints::token));
}

}  // namespace dovede::devserver
