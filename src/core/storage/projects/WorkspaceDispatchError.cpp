/*
 * Picks the sentence for whichever failure the variant holds, either from the error itself or
 * through the agent replay text.
 */
#include "core/storage/projects/WorkspaceDispatchError.hpp"

#include "core/storage/eventlog/AgentReplayFailureText.hpp"

namespace dovede {

std::string WorkspaceDispatchError::errorDescription() const {
    // std::visit needs a call for every alternative of Value, so a new kind of failure must be
    // handled here too.
    struct Describe {
        std::string operator()(const CommandValidationError& error) const { return error.errorDescription(); }
        std::string operator()(const AgentTaskValidationError& error) const {
            return agentReplayFailureText(AgentReplayFailure{error});
        }
        std::string operator()(const AgentReplayError& error) const {
            return agentReplayFailureText(AgentReplayFailure{error});
        }
        std::string operator()(const WorkspaceEventLogError& error) const { return error.errorDescription(); }
    };
    return std::visit(Describe{}, value);
}

}  // namespace dovede
