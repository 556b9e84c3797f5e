/*
 * Sorts a refused request into the kind of failure the owner is told about, from its status and
 * code.
 */
#include "core/models/agents/AgentOperationFailure.hpp"

namespace dovede {

AgentOperationFailure agentOperationFailure(std::int64_t status, const std::optional<std::string>& code) {
    if (status == 401) return AgentOperationFailure::signedOut;
    // Tested before the general 404 below, which would otherwise report it as `noAccess`. An
    // absent code equals no string, so it falls through.
    if (status == 404 && code == "AGENT_TASKS_UNAVAILABLE") return AgentOperationFailure::agentsOff;
    if (status == 403 || status == 404) return AgentOperationFailure::noAccess;
    if (status == 422) {
        return code == "INVALID_AGENT_OPERATION" ? AgentOperationFailure::serverTooOld : AgentOperationFailure::other;
    }
    if (status == 426) return AgentOperationFailure::updateRequired;
    return AgentOperationFailure::other;
}

}  // namespace dovede
