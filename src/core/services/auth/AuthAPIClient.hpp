#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/services/auth/BackendSessionClienting.hpp"
#include "core/services/http/HTTPRequest.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;

// The account server's HTTP client. Confined to the main thread: each operation builds its
// request from the current base URL there, runs the transfer on the background executor
// and reads the answer back on the main thread. No retries, no cache, no cookies.
class AuthAPIClient final : public BackendSessionClienting {
public:
    AuthAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport, BackgroundExecutor& executor,
                  MainQueue& mainQueue);

    const std::string& baseURL() const { return baseURL_; }
    // Applies to requests built afterwards; one in flight keeps its address.
    void setBaseURL(std::string baseURL) { baseURL_ = std::move(baseURL); }

    Task<std::expected<AuthSession, AuthError>> signup(std::string email, std::string password) override;
    Task<std::expected<AuthSession, AuthError>> login(std::string email, std::string password) override;
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken token) override;
    Task<std::expected<AuthSession, AuthError>> refresh(std::string refreshToken) override;
    Task<std::expected<AuthUser, AuthError>> me(std::string accessToken) override;
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string displayName, std::string accessToken) override;
    Task<std::expected<void, AuthError>> logout(std::string accessToken) override;

    // The request for `path` (which begins with "/") on the base URL's scheme, host and
    // port; the base URL's own path is not kept. Fails with `invalidBaseURL` when no URL
    // results, and with a `transport` sentence when the address may not carry credentials
    // (neither https nor http to this computer).
    static std::expected<HTTPRequest, AuthError> buildRequest(const std::string& baseURL, const std::string& path,
                                                              const std::string& method,
                                                              std::optional<std::string> jsonBody,
                                                              std::optional<std::string> accessToken);

    // The error of a non-success answer: the detail object's message, else the generic
    // "Request failed with status N.".
    static AuthError decodeServerError(long statusCode, const std::string& body);

private:
    // Sends the request and returns the body of a 2xx answer.
    Task<std::expected<std::string, AuthError>> send(std::string path, std::string method,
                                                     std::optional<std::string> jsonBody,
                                                     std::optional<std::string> accessToken);
    Task<std::expected<AuthSession, AuthError>> sessionRequest(std::string path, std::string jsonBody);

    std::string baseURL_;
    std::shared_ptr<HTTPTransport> transport_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
};

}  // namespace dovede
