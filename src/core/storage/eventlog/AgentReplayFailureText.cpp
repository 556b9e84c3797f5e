#include "core/storage/eventlog/AgentReplayFailureText.hpp"

namespace dovede {

std::string agentReplayFailureText(const AgentReplayFailure& failure) {
    if (const auto* error = std::get_if<AgentTaskValidationError>(&failure)) {
        // A label with a space is a sentence written for the user; the others name a rule.
        if (const auto* label = error->label(); label && label->find(' ') != std::string::npos) return *label;
        return "An agent task change breaks the agent rules (" + error->description() + ").";
    }
    return "The agent task history does not hold together (" +
           std::string(rawValue(std::get<AgentReplayError>(failure))) + ").";
}

}  // namespace dovede
