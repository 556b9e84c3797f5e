#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace dovede {

// The failures of signing in and of keeping a session, each with the sentence it shows.
// A `server` failure with status 401 means that the session expired or was revoked;
// every caller recognises an expired session by exactly that test.
struct AuthError {
    // The account server answered with a status outside 200 to 299; `message` is its own
    // words, quoted (isolated and bounded) by `errorDescription`.
    struct Server {
        std::int64_t statusCode = 0;
        std::string message;
        friend bool operator==(const Server&, const Server&) = default;
    };
    struct Transport {
        std::string description;
        friend bool operator==(const Transport&, const Transport&) = default;
    };
    struct ProviderUnavailable {
        std::string description;
        friend bool operator==(const ProviderUnavailable&, const ProviderUnavailable&) = default;
    };
    struct LinkingRequiresStepUp {
        std::string description;
        friend bool operator==(const LinkingRequiresStepUp&, const LinkingRequiresStepUp&) = default;
    };
    struct InvalidBaseURL {
        friend bool operator==(const InvalidBaseURL&, const InvalidBaseURL&) = default;
    };
    struct InvalidResponse {
        friend bool operator==(const InvalidResponse&, const InvalidResponse&) = default;
    };
    struct MissingRefreshToken {
        friend bool operator==(const MissingRefreshToken&, const MissingRefreshToken&) = default;
    };
    struct ProviderCancelled {
        friend bool operator==(const ProviderCancelled&, const ProviderCancelled&) = default;
    };
    struct TokenRejected {
        friend bool operator==(const TokenRejected&, const TokenRejected&) = default;
    };
    // The computer has no usable key store (none installed, locked, or refusing us): the
    // session can still be used, only not remembered between launches.
    struct KeyStoreUnavailable {
        std::string description;
        friend bool operator==(const KeyStoreUnavailable&, const KeyStoreUnavailable&) = default;
    };

    using Value = std::variant<Server, Transport, ProviderUnavailable, LinkingRequiresStepUp, InvalidBaseURL,
                               InvalidResponse, MissingRefreshToken, ProviderCancelled, TokenRejected,
                               KeyStoreUnavailable>;
    Value value;

    static AuthError server(std::int64_t statusCode, std::string message) {
        return {Server{statusCode, std::move(message)}};
    }
    static AuthError transport(std::string description) { return {Transport{std::move(description)}}; }
    static AuthError keyStoreUnavailable(std::string description) {
        return {KeyStoreUnavailable{std::move(description)}};
    }

    bool isKeyStoreUnavailable() const { return std::holds_alternative<KeyStoreUnavailable>(value); }

    // The session expired or was revoked: a server answer with status 401.
    bool isExpiredSession() const {
        const auto* failure = std::get_if<Server>(&value);
        return failure && failure->statusCode == 401;
    }

    // The sentence shown for the failure; absent only for `providerCancelled`.
    std::optional<std::string> errorDescription() const;

    friend bool operator==(const AuthError&, const AuthError&) = default;
};

}  // namespace dovede
