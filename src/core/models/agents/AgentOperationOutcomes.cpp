// The sentences of the stop and reopen outcomes.
#include "core/models/agents/AgentReopenCopy.hpp"
#include "core/models/agents/AgentReopenOutcome.hpp"
#include "core/models/agents/AgentStopCopy.hpp"
#include "core/models/agents/AgentStopOutcome.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede {

namespace {

// The enum value is the index, so each table must list its seven sentences in the order of the
// `AgentOperationFailure` cases: `signedOut` reads entry 0 and `other` entry 6. Reordering the
// enum alone would silently pair failures with the wrong sentences; a case added past the seventh
// makes `at` throw.
std::string_view failureSentence(const std::array<std::string_view, 7>& sentences, AgentOperationFailure failure) {
    return sentences.at(static_cast<std::size_t>(failure));
}

}  // namespace

// There is no catch-all handler, so adding an outcome without a sentence fails to compile.
std::string_view AgentStopOutcome::message() const {
    return std::visit(Overloaded{
                          [](const Failed& failed) { return failureSentence(AgentStopCopy::failures, failed.failure); },
                          [](const Stopped&) { return AgentStopCopy::stopped; },
                          [](const AlreadyEnded&) { return AgentStopCopy::alreadyEnded; },
                          [](const AnotherAttempt&) { return AgentStopCopy::anotherAttempt; },
                          [](const Unconfirmed&) { return AgentStopCopy::unconfirmed; },
                      },
                      value);
}

// Works as the stop message does, but takes failures from the reopen table, so the same failure
// can read differently for each command.
std::string_view AgentReopenOutcome::message() const {
    return std::visit(Overloaded{
                          [](const Failed& failed) { return failureSentence(AgentReopenCopy::failures, failed.failure); },
                          [](const Reopened&) { return AgentReopenCopy::reopened; },
                          [](const NoLongerDone&) { return AgentReopenCopy::noLongerDone; },
                          [](const Unconfirmed&) { return AgentReopenCopy::unconfirmed; },
                      },
                      value);
}

}  // namespace dovede
