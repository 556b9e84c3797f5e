#pragma once

#include <optional>
#include <variant>

#include "core/models/auth/AuthSession.hpp"

namespace dovede {

// What the session store knows about the session; the auth gate routes on it.
struct AuthSessionState {
    struct SignedIn {
        AuthSession session;
        friend bool operator==(const SignedIn&, const SignedIn&) = default;
    };
    // A stored session is being restored or checked (where a new session store starts).
    struct CheckingSession {
        friend bool operator==(const CheckingSession&, const CheckingSession&) = default;
    };
    struct SignedOut {
        friend bool operator==(const SignedOut&, const SignedOut&) = default;
    };

    using Value = std::variant<SignedIn, CheckingSession, SignedOut>;
    Value value = CheckingSession{};

    static AuthSessionState signedIn(AuthSession session) { return {SignedIn{std::move(session)}}; }
    static AuthSessionState checkingSession() { return {CheckingSession{}}; }
    static AuthSessionState signedOut() { return {SignedOut{}}; }

    // The session carried by `signedIn`; absent in the other states.
    const AuthSession* session() const {
        const auto* signedInState = std::get_if<SignedIn>(&value);
        return signedInState ? &signedInState->session : nullptr;
    }
    bool isSignedIn() const { return session() != nullptr; }
    bool isCheckingSession() const { return std::holds_alternative<CheckingSession>(value); }
    bool isSignedOut() const { return std::holds_alternative<SignedOut>(value); }

    friend bool operator==(const AuthSessionState&, const AuthSessionState&) = default;
};

}  // namespace dovede
