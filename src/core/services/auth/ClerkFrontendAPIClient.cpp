/*
 * Carries out the identity service operations as HTTP requests: an operation builds a form, send
 * posts it and returns the body, and the JSON is read into an attempt or a token. send also stores
 * the client token found in an answer, which ties successive requests together as one client.
 * configure has to come first, since send refuses to work without a base URL. Session tokens are
 * cached by session ID, reused until shortly before they expire and dropped on sign-out.
 */
#include "core/services/auth/ClerkFrontendAPIClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/services/auth/AccessTokenExpiry.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/types/JsonNumberLength.hpp"

namespace dovede {
namespace {

// Covers both an answer of the wrong shape and an identifier that may not go into a path.
constexpr std::string_view unexpectedAnswer = "The identity service returned an unexpected response.";
// A cached session token is used while it is good for this long.
constexpr double tokenExpiryBufferSeconds = 10;

// Percent-encodes one form name or value, so "a&b=c" becomes "a%26b%3Dc" and cannot split into two
// fields. The buffer belongs to curl and must go back through curl_free, which accepts null; a
// failed escape gives an empty string.
std::string formEscaped(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// Identifiers the service hands out become path segments: only plain ones are accepted.
bool isPlainIdentifier(std::string_view id) {
    // Between 1 and 128 characters. "sess_1a" passes, while "a/b", "a?b" and ".." fail, which is
    // why callers can join an identifier to a path without escaping it.
    return !id.empty() && id.size() <= 128 && std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A missing key, a null and a value of another type all give nothing, so reading a text never
// throws on an oddly typed field.
std::optional<std::string> optionalText(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The answer's JSON, or a discarded value when it is not JSON or holds a number longer than
// any the service sends (refused before the parser copies it).
nlohmann::json parsedAnswer(const std::string& body) {
    // A discarded value is not an object, so the callers' is_object checks cover this case and
    // malformed JSON alike. The false below turns parse exceptions off.
    if (!JsonNumberLength::isWithinLimit(body)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(body, nullptr, false);
}

// Reads the first entry of "errors" only, and needs its code, by which callers tell one failure
// from another. An entry with code "x" and message "M" becomes an API error without a long
// message; an HTML page sent with status 502 becomes "The identity service answered with status
// 502."
IdentityServiceError apiFailure(long status, const std::string& body) {
    const nlohmann::json parsed = parsedAnswer(body);
    if (parsed.is_object()) {
        auto errors = parsed.find("errors");
        if (errors != parsed.end() && errors->is_array() && !errors->empty() && (*errors)[0].is_object()) {
            const nlohmann::json& first = (*errors)[0];
            if (auto code = optionalText(first, "code")) {
                return IdentityServiceError::api(*code, optionalText(first, "message"),
                                                 optionalText(first, "long_message"));
            }
        }
    }
    return IdentityServiceError::other("The identity service answered with status " + std::to_string(status) + ".");
}

// The sign-in or sign-up object under "response"; `emailAddressID` receives the address
// identifier of its e-mail code factor, when it has one.
std::expected<IdentityServiceAttempt, IdentityServiceError> readAttempt(const std::string& body,
                                                                        std::string* emailAddressID = nullptr) {
    const nlohmann::json parsed = parsedAnswer(body);
    if (!parsed.is_object() || !parsed.contains("response") || !parsed["response"].is_object()) {
        return std::unexpected(IdentityServiceError::other(std::string(unexpectedAnswer)));
    }
    const nlohmann::json& response = parsed["response"];
    // A missing id turns into an empty text, which the check below refuses. A missing status also
    // turns into an empty text but is let through.
    IdentityServiceAttempt attempt{optionalText(response, "id").value_or(""),
                                   optionalText(response, "status").value_or(""),
                                   optionalText(response, "created_session_id")};
    // Both identifiers end up in the paths of later requests, so they are checked once here. The
    // session ID may be absent, as it is until the attempt has created one.
    if (!isPlainIdentifier(attempt.id) || (attempt.createdSessionID && !isPlainIdentifier(*attempt.createdSessionID))) {
        return std::unexpected(IdentityServiceError::other(std::string(unexpectedAnswer)));
    }
    // Passed only by the caller that needs the factor. Without an e-mail code factor the text is
    // left untouched, so that caller starts with an empty one and checks it afterwards.
    if (emailAddressID) {
        auto factors = response.find("supported_first_factors");
        if (factors != response.end() && factors->is_array()) {
            for (const auto& factor : *factors) {
                // The first matching factor wins. An absent strategy compares unequal to the text,
                // so such an entry is passed over.
                if (factor.is_object() && optionalText(factor, "strategy") == "email_code") {
                    *emailAddressID = optionalText(factor, "email_address_id").value_or("");
                    break;
                }
            }
        }
    }
    return attempt;
}

}  // namespace

ClerkFrontendAPIClient::ClerkFrontendAPIClient(std::shared_ptr<HTTPTransport> transport, BackgroundExecutor& executor,
                                               MainQueue& mainQueue, std::function<Instant()> clock,
                                               std::optional<std::string> frontendAPIURLOverride)
    : transport_(std::move(transport)),
      executor_(executor),
      mainQueue_(mainQueue),
      clock_(std::move(clock)),
      override_(std::move(frontendAPIURLOverride)) {}

std::optional<std::string> ClerkFrontendAPIClient::frontendAPIURL(std::string_view publishableKey) {
    std::string_view encoded;
    for (std::string_view prefix : {std::string_view("pk_test_"), std::string_view("pk_live_")}) {
        if (publishableKey.starts_with(prefix)) encoded = publishableKey.substr(prefix.size());
    }
    // Reached both by a key with neither prefix and by a bare prefix with nothing after it.
    if (encoded.empty()) return std::nullopt;
    std::optional<std::string> host = base64::decode(encoded);
    if (!host) host = base64::decodeURL(encoded);
    // The closing "$" is part of the format; a text that decodes without it is not a publishable
    // key.
    if (!host || !host->ends_with('$')) return std::nullopt;
    host->pop_back();
    // Letters, digits, dots and hyphens only. A "/", ":" or "@" would otherwise let the key add a
    // path, a port or user information to the address.
    const bool plainHost = !host->empty() && std::ranges::all_of(*host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    if (!plainHost) return std::nullopt;
    return "https://" + *host;
}

void ClerkFrontendAPIClient::configure(std::string publishableKey) {
    // Set even when no address can be read from the key: isConfigured tells that configure was
    // called, and a bad key shows up as an error from send.
    configured_ = true;
    // An override wins without the key being looked at.
    baseURL_ = override_ ? override_ : frontendAPIURL(publishableKey);
}

Task<std::expected<std::string, IdentityServiceError>> ClerkFrontendAPIClient::send(std::string method,
                                                                                     std::string path, Form form) {
    if (!baseURL_) {
        co_return std::unexpected(IdentityServiceError::other("The identity service's publishable key is not valid."));
    }
    HTTPRequest request;
    request.method = std::move(method);
    // The path begins with "/" and must not bring a query of its own, since one is appended here.
    request.url = *baseURL_ + path + "?_is_native=1";
    request.timeoutSeconds = 60;
    request.setHeader("Accept", "application/json");
    // Sent exactly as the service issued it, with no scheme word in front. The first request has
    // none to send.
    if (clientToken_) request.setHeader("Authorization", *clientToken_);
    if (request.method != "GET") {
        std::string body;
        // Joins the escaped pairs in order: strategy "email_code" and code "123456" give
        // "strategy=email_code&code=123456". An empty form gives an empty body.
        for (const auto& [name, value] : form) {
            if (!body.empty()) body += '&';
            body += formEscaped(name) + "=" + formEscaped(value);
        }
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        request.body = std::move(body);
    }
    HTTPTransfer transfer{transport_, std::move(request)};
    // The transfer owns its request and shares the transport, so the background work needs none of
    // this object's members.
    std::expected<HTTPResponse, HTTPTransportError> response = co_await runInBackground(executor_, mainQueue_, transfer);
    if (!response) co_return std::unexpected(IdentityServiceError::other(response.error().description));
    // Taken before the status is examined, so an error answer can renew the token too. A missing
    // or empty header keeps the current one.
    if (auto token = response->header("Authorization"); token && !token->empty()) clientToken_ = *token;
    if (response->statusCode < 200 || response->statusCode > 299) {
        co_return std::unexpected(apiFailure(response->statusCode, response->body));
    }
    co_return std::move(response->body);
}

// Shared by the requests whose answer is a sign-in or sign-up object. The first sign-in request
// calls send itself, because it also needs the address identifier from the same body.
Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::attempt(std::string path, Form form) {
    std::expected<std::string, IdentityServiceError> body = co_await send("POST", std::move(path), std::move(form));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return readAttempt(*body);
}

Task<std::expected<void, IdentityServiceError>> ClerkFrontendAPIClient::signOut() {
    // Cleared before the request, so no cached token outlives a sign-out even when the service
    // cannot be reached.
    tokenCache_.clear();
    std::expected<std::string, IdentityServiceError> body = co_await send("DELETE", "/v1/client/sessions", Form{});
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return std::expected<void, IdentityServiceError>{};
}

// Makes two requests: the first names the address and learns which e-mail factor it has, the
// second has the code sent to that factor. An unknown address fails in the first with the
// service's own error code, which the caller can act on.
Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::startEmailCodeSignIn(std::string email) {
    Form identify{{"identifier", email}};
    std::expected<std::string, IdentityServiceError> created =
        co_await send("POST", "/v1/client/sign_ins", std::move(identify));
    if (!created) co_return std::unexpected(std::move(created.error()));
    std::string emailAddressID;
    AttemptResult signIn = readAttempt(*created, &emailAddressID);
    if (!signIn) co_return signIn;
    // Also catches the empty text that remains when the account offers no e-mail code factor.
    if (!isPlainIdentifier(emailAddressID)) {
        co_return std::unexpected(IdentityServiceError::other("This account cannot receive a sign-in code by e-mail."));
    }
    Form prepare{{"strategy", "email_code"}, {"email_address_id", emailAddressID}};
    co_return co_await attempt("/v1/client/sign_ins/" + signIn->id + "/prepare_first_factor", std::move(prepare));
}

// Creates the sign-up only; no code is requested until sendSignUpEmailCode is called with the
// returned attempt.
Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::createSignUp(std::string email) {
    Form form{{"email_address", email}};
    co_return co_await attempt("/v1/client/sign_ups", std::move(form));
}

Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::sendSignUpEmailCode(IdentityServiceAttempt signUp) {
    Form form{{"strategy", "email_code"}};
    co_return co_await attempt("/v1/client/sign_ups/" + signUp.id + "/prepare_verification", std::move(form));
}

// The attempt's id goes into the path as it stands, so it should be one that readAttempt has
// accepted.
Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::verifySignInCode(IdentityServiceAttempt signIn,
                                                                                       std::string code) {
    Form form{{"strategy", "email_code"}, {"code", code}};
    co_return co_await attempt("/v1/client/sign_ins/" + signIn.id + "/attempt_first_factor", std::move(form));
}

Task<IdentityServiceClienting::AttemptResult> ClerkFrontendAPIClient::verifySignUpCode(IdentityServiceAttempt signUp,
                                                                                       std::string code) {
    Form form{{"strategy", "email_code"}, {"code", code}};
    co_return co_await attempt("/v1/client/sign_ups/" + signUp.id + "/attempt_verification", std::move(form));
}

Task<std::expected<void, IdentityServiceError>> ClerkFrontendAPIClient::setActiveSession(std::string sessionID) {
    // Checked again because the identifier arrives from the caller and becomes a path segment.
    if (!isPlainIdentifier(sessionID)) co_return std::unexpected(IdentityServiceError::other(std::string(unexpectedAnswer)));
    std::expected<std::string, IdentityServiceError> body =
        co_await send("POST", "/v1/client/sessions/" + sessionID + "/touch", Form{});
    // The body is not read; a 2xx status is enough.
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return std::expected<void, IdentityServiceError>{};
}

Task<std::expected<std::optional<std::string>, IdentityServiceError>> ClerkFrontendAPIClient::sessionToken(
    std::string sessionID) {
    if (!isPlainIdentifier(sessionID)) co_return std::unexpected(IdentityServiceError::other(std::string(unexpectedAnswer)));
    if (auto cached = tokenCache_.find(sessionID); cached != tokenCache_.end()) {
        const std::optional<Instant> expiry = AccessTokenExpiry::expiration(cached->second);
        // With a margin of 10 seconds, a token expiring at 12:00:30 is reused at 12:00:19 but
        // fetched anew from 12:00:20 on. One whose expiry cannot be read is never reused.
        if (expiry && *expiry > clock_().addingSeconds(tokenExpiryBufferSeconds)) {
            co_return std::optional<std::string>(cached->second);
        }
        // Removed before the request, so a failed fetch does not leave the old token behind.
        tokenCache_.erase(cached);
    }
    std::expected<std::string, IdentityServiceError> body =
        co_await send("POST", "/v1/client/sessions/" + sessionID + "/tokens", Form{});
    if (!body) co_return std::unexpected(std::move(body.error()));
    const nlohmann::json parsed = parsedAnswer(*body);
    if (!parsed.is_object()) co_return std::unexpected(IdentityServiceError::other(std::string(unexpectedAnswer)));
    // Here the token sits at the top level of the answer, not under "response" as an attempt does.
    std::optional<std::string> jwt = optionalText(parsed, "jwt");
    if (jwt && !jwt->empty()) tokenCache_[sessionID] = *jwt;
    // An absent or empty token is a success without a value, not an error, and is not cached, so
    // the next call asks the service again.
    co_return jwt && !jwt->empty() ? jwt : std::nullopt;
}

}  // namespace dovede
