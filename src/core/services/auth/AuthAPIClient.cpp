/*
 * Carries out the account calls against the server. Each call prepares a JSON body, an access
 * token or both, and passes them to send, which builds the request, runs the transfer in the
 * background and returns the body text of a successful answer. signup, login, exchange and refresh
 * go through sessionRequest, which sends no token and asks the reply for a session; me,
 * updateProfile and logout send the caller's token. Failures come back as AuthError values, and
 * each step returns early with the first one it meets.
 */
#include "core/services/auth/AuthAPIClient.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/auth/AuthRequestJson.hpp"
#include "core/models/auth/AuthResponseJson.hpp"
#include "core/models/auth/AuthUserJson.hpp"
#include "core/models/auth/MessageResponseJson.hpp"
#include "core/models/auth/RefreshTokenBodyJson.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {
namespace {

// Reads an answer with the account date rule; a body that does not read is a transport
// failure carrying the decoder's sentence.
template <typename T>
std::expected<T, AuthError> decodeAnswer(const std::string& body) {
    auto decoded = json::decodeText<T>(body, json::DateDecoding::lenient);
    if (!decoded) return std::unexpected(AuthError::transport(decoded.error().description));
    return std::move(*decoded);
}

// The answer of the profile update: {"user": …}.
std::expected<AuthUser, AuthError> decodeProfileAnswer(const std::string& body) {
    auto parsed = json::parse(body);
    if (!parsed) return std::unexpected(AuthError::transport(parsed.error().description));
    try {
        // The lenient date rule holds only while this object lives, so it must stand before the
        // user is read.
        json::ScopedDateDecoding dates(json::DateDecoding::lenient);
        json::expectObject(*parsed);
        return json::readRequired<AuthUser>(*parsed, "user");
    } catch (const json::DecodingError& error) {
        // The reading helpers report a missing or malformed field by throwing; it becomes an error
        // value here, as in decodeAnswer.
        return std::unexpected(AuthError::transport(error.description));
    }
}

}  // namespace

AuthAPIClient::AuthAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                             BackgroundExecutor& executor, MainQueue& mainQueue)
    : baseURL_(std::move(baseURL)), transport_(std::move(transport)), executor_(executor), mainQueue_(mainQueue) {}

// Puts a request together without sending it. The address is checked before any header or body is
// set, so a refused address never gets a request holding a token or password.
std::expected<HTTPRequest, AuthError> AuthAPIClient::buildRequest(const std::string& baseURL, const std::string& path,
                                                                  const std::string& method,
                                                                  std::optional<std::string> jsonBody,
                                                                  std::optional<std::string> accessToken) {
    const std::optional<HTTPURL> url = HTTPURL::resolve(baseURL, path);
    if (!url) return std::unexpected(AuthError{AuthError::InvalidBaseURL{}});
    // This applies even without an access token, because the session calls carry passwords or
    // tokens in their body.
    if (!url->mayCarryCredentials()) return std::unexpected(AuthError::transport(std::string(insecureServerAddressSentence)));
    HTTPRequest request;
    request.url = url->text();
    request.method = method;
    request.timeoutSeconds = 60;
    request.setHeader("Accept", "application/json");
    if (accessToken) request.setHeader("Authorization", "Bearer " + *accessToken);
    // Without a body there is no Content-Type header either, as for me and logout.
    if (jsonBody) {
        request.setHeader("Content-Type", "application/json");
        request.body = std::move(*jsonBody);
    }
    return request;
}

// Looks for the server's own sentence under detail.message and otherwise makes one from the
// status. A body that is not JSON, or whose detail is plain text, therefore still gives a usable
// error: status 502 with an HTML page reads "Request failed with status 502."
AuthError AuthAPIClient::decodeServerError(long statusCode, const std::string& body) {
    auto parsed = json::parse(body);
    if (parsed && parsed->is_object()) {
        auto detail = parsed->find("detail");
        if (detail != parsed->end() && detail->is_object()) {
            auto message = detail->find("message");
            auto code = detail->find("code");
            // The code is not passed on, but one of the wrong type makes the whole detail count as
            // unreadable: {"message": "No", "code": 7} falls through to the general sentence,
            // while a missing or null code does not.
            const bool codeReadable = code == detail->end() || code->is_null() || code->is_string();
            if (message != detail->end() && message->is_string() && codeReadable) {
                return AuthError::server(statusCode, message->get<std::string>());
            }
        }
    }
    return AuthError::server(statusCode, "Request failed with status " + std::to_string(statusCode) + ".");
}

// The parameters are taken by value so that they belong to the coroutine and outlive its
// suspension. The result is the undecoded body; each caller chooses the type to read it as.
Task<std::expected<std::string, AuthError>> AuthAPIClient::send(std::string path, std::string method,
                                                                std::optional<std::string> jsonBody,
                                                                std::optional<std::string> accessToken) {
    auto request = buildRequest(baseURL_, path, method, std::move(jsonBody), std::move(accessToken));
    if (!request) co_return std::unexpected(std::move(request.error()));
    HTTPTransfer transfer{transport_, std::move(*request)};
    std::expected<HTTPResponse, HTTPTransportError> response = co_await runInBackground(executor_, mainQueue_, transfer);
    // No answer arrived at all, so there is no status to report and the transport's description is
    // used.
    if (!response) co_return std::unexpected(AuthError::transport(response.error().description));
    // Only 200 to 299 counts as success; a redirect that reaches this point, such as 302, is
    // reported as a server error.
    if (response->statusCode < 200 || response->statusCode > 299) {
        co_return std::unexpected(decodeServerError(response->statusCode, response->body));
    }
    co_return std::move(response->body);
}

// The common path of the four calls that start or renew a session: post the body without a token,
// decode the reply, then ask it for the session.
Task<std::expected<AuthSession, AuthError>> AuthAPIClient::sessionRequest(std::string path, std::string jsonBody) {
    std::optional<std::string> body = std::move(jsonBody);
    std::optional<std::string> noToken;
    std::expected<std::string, AuthError> answer = co_await send(std::move(path), "POST", std::move(body), noToken);
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    auto response = decodeAnswer<AuthResponse>(*answer);
    if (!response) co_return std::unexpected(std::move(response.error()));
    // A reply can decode well and still hold no session, so the final word is left to
    // requireSession.
    co_return response->requireSession();
}

Task<std::expected<AuthSession, AuthError>> AuthAPIClient::signup(std::string email, std::string password) {
    const AuthRequest request{std::move(email), std::move(password)};
    std::string body = json::encode(request).dump();
    co_return co_await sessionRequest("/api/v1/auth/signup", std::move(body));
}

Task<std::expected<AuthSession, AuthError>> AuthAPIClient::login(std::string email, std::string password) {
    const AuthRequest request{std::move(email), std::move(password)};
    std::string body = json::encode(request).dump();
    co_return co_await sessionRequest("/api/v1/auth/login", std::move(body));
}

Task<std::expected<AuthSession, AuthError>> AuthAPIClient::exchange(ProviderToken token) {
    // This body is built by hand, with the provider sent as its raw text value.
    json::Json body = json::Json::object();
    body["provider"] = std::string(rawValue(token.provider));
    body["provider_token"] = token.rawToken;
    body["client"] = "dovede";
    std::string text = body.dump();
    co_return co_await sessionRequest("/api/v1/auth/session", std::move(text));
}

// The refresh token travels in the body, not in the Authorization header, so an expired access
// token plays no part here.
Task<std::expected<AuthSession, AuthError>> AuthAPIClient::refresh(std::string refreshToken) {
    const RefreshTokenBody request{std::move(refreshToken)};
    std::string body = json::encode(request).dump();
    co_return co_await sessionRequest("/api/v1/auth/refresh", std::move(body));
}

Task<std::expected<AuthUser, AuthError>> AuthAPIClient::me(std::string accessToken) {
    std::optional<std::string> noBody;
    std::optional<std::string> token = std::move(accessToken);
    std::expected<std::string, AuthError> answer = co_await send("/api/v1/auth/me", "GET", noBody, std::move(token));
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    // The reply is read as the same type the session calls use, but only its user is taken;
    // requireSession is not called, so a reply without tokens is not refused by that check.
    auto response = decodeAnswer<AuthResponse>(*answer);
    if (!response) co_return std::unexpected(std::move(response.error()));
    co_return std::move(response->user);
}

Task<std::expected<AuthUser, AuthError>> AuthAPIClient::updateProfile(std::string displayName,
                                                                      std::string accessToken) {
    json::Json body = json::Json::object();
    body["display_name"] = std::move(displayName);
    std::optional<std::string> text = body.dump();
    std::optional<std::string> token = std::move(accessToken);
    std::expected<std::string, AuthError> answer =
        co_await send("/api/v1/account/profile", "PATCH", std::move(text), std::move(token));
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    // The profile reply wraps the user in an object of its own, so it has a separate decoder.
    co_return decodeProfileAnswer(*answer);
}

Task<std::expected<void, AuthError>> AuthAPIClient::logout(std::string accessToken) {
    std::optional<std::string> noBody;
    std::optional<std::string> token = std::move(accessToken);
    std::expected<std::string, AuthError> answer = co_await send("/api/v1/auth/logout", "POST", noBody, std::move(token));
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    // The message itself is dropped, but it must decode: a 2xx answer with an unreadable body
    // still makes logout return an error.
    auto message = decodeAnswer<MessageResponse>(*answer);
    if (!message) co_return std::unexpected(std::move(message.error()));
    co_return std::expected<void, AuthError>{};
}

}  // namespace dovede
