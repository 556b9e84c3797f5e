#pragma once

#include <string>
#include <variant>

#include "core/models/auth/AuthError.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"

namespace dovede {

// Any failure of shared sync work, kept with its type so that a write can tell a rule of
// the domain from a failure of the transport: the server's, the account's, a claim history
// that breaks the responsibility rules, or anything else with its description (events that
// do not replay, a local file that cannot be read or written).
struct SharedWriteError {
    struct Described {
        std::string description;
        friend bool operator==(const Described&, const Described&) = default;
    };

    using Value = std::variant<SharedWorkspaceAPIError, AuthError, TaskResponsibilityInvariantViolation, Described>;
    Value value;

    static SharedWriteError described(std::string description) { return {Described{std::move(description)}}; }

    template <typename Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    // The user's sentence: an expired session asks to sign in again; the server's failures
    // and the other errors say what they are.
    std::string sentence() const;
    // How the sync status files the failure: a rejected session is `authorizationRejected`,
    // a deleted shared project `workspaceDeleted`, anything else `network`.
    SyncRefreshErrorKind syncErrorKind() const;

    friend bool operator==(const SharedWriteError&, const SharedWriteError&) = default;
};

}  // namespace dovede
