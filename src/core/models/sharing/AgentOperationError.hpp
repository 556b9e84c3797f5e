#pragma once

#include <variant>

#include "core/models/agents/tasks/AgentOperationRefusal.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"

namespace dovede {

// How an agent task operation fails: the server refused it (with its status and code), or
// the request could not be made or answered (`invalidBaseURL`, `invalidResponse`,
// `transport`).
struct AgentOperationError {
    std::variant<SharedWorkspaceAPIError, AgentOperationRefusal> value;

    const AgentOperationRefusal* refusal() const { return std::get_if<AgentOperationRefusal>(&value); }
    const SharedWorkspaceAPIError* failure() const { return std::get_if<SharedWorkspaceAPIError>(&value); }

    friend bool operator==(const AgentOperationError&, const AgentOperationError&) = default;
};

}  // namespace dovede
