/*
 * Picks the English sentence shown for a refused agent task change. The entry point first
 * separates a broken validation rule from the other replay failures. A validation error that
 * carries a label is worded around that label, and the rest are told apart by which alternative
 * the error holds.
 */
#include "devserver/agents/AgentRuleSentence.hpp"

#include <variant>

namespace dovede::devserver {
namespace {

std::string validationSentence(const AgentTaskValidationError& error) {
    using E = AgentTaskValidationError;
    if (const auto* label = error.label()) return "The value of \"" + *label + "\" breaks the agent task rules.";
    if (std::holds_alternative<E::AlreadyEnrolled>(error.value)) return "An agent is already enrolled on this task.";
    if (std::holds_alternative<E::NotEnrolled>(error.value)) return "No agent is enrolled on this task yet.";
    if (std::holds_alternative<E::AttemptAlreadyRunning>(error.value)) {
        return "An attempt is already running on this task.";
    }
    if (std::holds_alternative<E::NoRunningAttempt>(error.value)) return "No attempt is running on this task.";
    if (std::holds_alternative<E::StaleAttempt>(error.value)) {
        return "That attempt is not the one running on this task.";
    }
    if (std::holds_alternative<E::UnknownCheckpoint>(error.value)) return "The task's plan has no such checkpoint.";
    // The fallback takes whatever the tests above did not match, so a new alternative without its
    // own test would read as a missing output.
    return "The task has no such output.";
}

}  // namespace

std::string agentRuleSentence(const AgentReplayFailure& failure) {
    if (const auto* validation = std::get_if<AgentTaskValidationError>(&failure)) return validationSentence(*validation);
    // Reached for each failure that is not a validation error, so they all share this sentence.
    return "This change would leave the task out of step with its agent work: an attempt cannot run on a done task, "
           "and a task is done exactly when its agent work is complete.";
}

}  // namespace dovede::devserver
