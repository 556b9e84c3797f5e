#pragma once

#include <expected>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// What most workspace server operations answer: the value, or the server's (or the
// transfer's) error.
template <typename T>
using SharedWorkspaceAPIResult = Task<std::expected<T, SharedWorkspaceAPIError>>;

}  // namespace dovede
