/*
 * Decides each move of a reopen without doing any input or output itself. The caller runs what
 * effect() asks for, passes the answer to next(), and repeats until the effect is Finish. Each
 * step is a new value, and the flags carried in Reading and Sending are what bound the number of
 * tries.
 */
#include "core/models/agents/ReopenStep.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

namespace {

using Answer = ReopenStep::Answer;

ReopenStep finished(AgentReopenOutcome outcome) { return ReopenStep{ReopenStep::Finished{std::move(outcome)}}; }
ReopenStep failed(AgentOperationFailure failure) { return finished(AgentReopenOutcome::failed(failure)); }

bool clientError(const Answer::Refused& refused) { return refused.status >= 400 && refused.status <= 499; }

ReopenStep afterRead(const ReopenStep::Reading& reading, const Answer& answer, const UUID& fresh) {
    return std::visit(Overloaded{
                          [&](const Answer::Task& task) {
                              if (!task.status) return failed(AgentOperationFailure::other);
                              if (*task.status != AgentTaskStatusWord::done) {
                                  return finished(AgentReopenOutcome::noLongerDone());
                              }
                              // The revision just read goes out with a new command. `again`
                              // becomes `second`, so a later conflict knows a re-read was already
                              // spent, while retried starts at false and gives this command its
                              // own resend.
                              return ReopenStep{ReopenStep::Sending{fresh, task.revision, reading.again, false}};
                          },
                          [](const Answer::Refused& refused) {
                              return failed(agentOperationFailure(refused.status, refused.code));
                          },
                          [](const Answer::Transport&) { return failed(AgentOperationFailure::network); },
                          [](const auto&) { return failed(AgentOperationFailure::other); },
                      },
                      answer.value);
}

ReopenStep afterSend(const ReopenStep::Sending& sending, const Answer& answer) {
    if (std::holds_alternative<Answer::Accepted>(answer.value)) return finished(AgentReopenOutcome::reopened());
    const auto* refused = std::get_if<Answer::Refused>(&answer.value);
    if (refused && clientError(*refused) && refused->code == "REVISION_CONFLICT") {
        // A first conflict leads back to a read; a conflict on the send after that read ends the
        // reopen.
        if (sending.second) return failed(AgentOperationFailure::other);
        return ReopenStep{ReopenStep::Reading{true}};
    }
    if (refused && clientError(*refused) && refused->code == "NOT_A_REOPEN") {
        return finished(AgentReopenOutcome::noLongerDone());
    }
    // A 503, a transport failure or an unreadable answer may hide a reopen that was applied. A 404
    // or NotSent does not count as uncertain.
    const bool uncertain = (refused && !clientError(*refused)) ||
                           std::holds_alternative<Answer::Transport>(answer.value) ||
                           std::holds_alternative<Answer::Unreadable>(answer.value);
    // Checked before the plain failures: the earlier send may have been applied, so even a clear
    // refusal such as 403 cannot prove that the task was not reopened.
    if (sending.retried) return finished(AgentReopenOutcome::unconfirmed());
    if (uncertain) {
        // The copy keeps command, revision and second; only retried changes.
        ReopenStep::Sending again = sending;
        again.retried = true;
        return ReopenStep{std::move(again)};
    }
    if (refused) return failed(agentOperationFailure(refused->status, refused->code));
    return failed(AgentOperationFailure::other);
}

}  // namespace

ReopenStep::Effect ReopenStep::effect() const {
    return std::visit(Overloaded{
                          [](const Reading&) { return Effect{Effect::Read{}}; },
                          [](const Sending& sending) { return Effect{Effect::Send{sending.command, sending.revision}}; },
                          [](const Finished& done) { return Effect{Effect::Finish{done.outcome}}; },
                      },
                      value);
}

ReopenStep ReopenStep::next(const Answer& answer, const UUID& fresh) const {
    return std::visit(Overloaded{
                          [&](const Reading& reading) { return afterRead(reading, answer, fresh); },
                          [&](const Sending& sending) { return afterSend(sending, answer); },
                          [this](const Finished&) { return *this; },
                      },
                      value);
}

}  // namespace dovede
