#pragma once

#include <expected>
#include <functional>
#include <utility>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// The source of valid sessions of the signed-in account. A named type, so that the
// store's header can declare what it takes without the standard callable's header.
class AuthSessionProvider : public std::function<Task<std::expected<AuthSession, AuthError>>()> {
public:
    using Function = std::function<Task<std::expected<AuthSession, AuthError>>()>;
    using Function::function;
    AuthSessionProvider() = default;
    AuthSessionProvider(Function function) : Function(std::move(function)) {}
};

}  // namespace dovede
