#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"

namespace dovede {

// The cancellation failure of a session lookup: the store was re-pointed at another
// account or scope while the session was looked up.
struct SessionLookupCancelled {
    friend bool operator==(const SessionLookupCancelled&, const SessionLookupCancelled&) = default;
};

using SessionLookupFailure = std::variant<SessionLookupCancelled, AuthError>;
// The signed-in session looked up afresh: none when signed out.
using SessionLookup = std::expected<std::optional<AuthSession>, SessionLookupFailure>;

// The sentence for a failed lookup: the expired-session sentence, else the error's own
// description, else `fallback` (also for a cancelled lookup).
std::string sessionFailureMessage(const SessionLookupFailure& failure, std::string_view fallback);

}  // namespace dovede
