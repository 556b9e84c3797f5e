/*
 * Answers questions about the latest attempt by looking at which alternative the variant holds, so
 * callers need not tell a running attempt from a finished one.
 */
#include "core/models/agents/reports/AgentExecution.hpp"

namespace dovede {

std::optional<std::string> AgentExecution::attemptID() const {
    if (const auto* running = std::get_if<Running>(&value)) return running->id;
    if (const auto* finished = std::get_if<Finished>(&value)) return finished->id;
    return std::nullopt;
}

std::int64_t AgentExecution::attemptNumber() const {
    if (const auto* running = std::get_if<Running>(&value)) return running->number;
    if (const auto* finished = std::get_if<Finished>(&value)) return finished->number;
    return 0;
}

// Absent in two cases: the attempt has not finished, or it finished without a summary.
std::optional<std::string> AgentExecution::finishSummary() const {
    if (const auto* finished = std::get_if<Finished>(&value)) return finished->summary;
    return std::nullopt;
}

}  // namespace dovede
