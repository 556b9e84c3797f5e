/*
 * Builds the text form of a validation error from its variant index and optional label.
 */
#include "core/models/agents/reports/AgentTaskValidationError.hpp"

namespace dovede {

std::string AgentTaskValidationError::description() const {
    // Must keep the order of the alternatives in Case: StaleAttempt has index 5 and so reads
    // "staleAttempt".
    static constexpr std::string_view names[] = {"invalidValue",     "alreadyEnrolled", "notEnrolled",
                                                 "attemptAlreadyRunning", "noRunningAttempt", "staleAttempt",
                                                 "unknownCheckpoint", "unknownOutput"};
    std::string out(names[value.index()]);
    if (const auto* text = label()) out += ":" + *text;
    return out;
}

}  // namespace dovede
