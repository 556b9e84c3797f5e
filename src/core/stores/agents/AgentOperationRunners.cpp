/*
 * Runs an owner's stop and reopen commands on an agent task as coroutines over the read and send
 * calls they are handed. Stopping reads the task, checks that the expected attempt still runs, and
 * sends with the revision just read. Reopening leaves the order of calls to the step machine: it
 * performs the effect asked for and feeds the answer back until the machine finishes. Failed calls
 * are sorted into outcomes or answers by the classifiers here.
 */
#include "core/stores/agents/AgentOperationRunners.hpp"

#include <optional>

namespace dovede {

namespace {

// The read's verdict on the attempt the owner saw: none when it still runs.
std::optional<AgentStopOutcome> attemptCheck(const AgentTaskRevision& revision, const UUID& expected) {
    if (!revision.runningAttemptID) return AgentStopOutcome::alreadyEnded();
    const auto running = UUID::parse(*revision.runningAttemptID);
    // A running identifier that doesn't parse counts as another attempt, so nothing is sent on a
    // doubtful match.
    if (!running || *running != expected) return AgentStopOutcome::anotherAttempt();
    return std::nullopt;
}

bool isRevisionConflict(const AgentOperationError& error) {
    const auto* refusal = error.refusal();
    return refusal != nullptr && refusal->code == "REVISION_CONFLICT";
}

}  // namespace

AgentOperationFailure AgentStopFlow::failure(const AgentOperationError& error) {
    if (const auto* apiError = error.failure(); apiError && apiError->is<SharedWorkspaceAPIError::Transport>()) {
        return AgentOperationFailure::network;
    }
    if (const auto* refusal = error.refusal()) return agentOperationFailure(refusal->statusCode, refusal->code);
    return AgentOperationFailure::other;
}

AgentStopOutcome AgentStopFlow::sent(const AgentOperationError& error) {
    const auto* refusal = error.refusal();
    // Only a 4xx refusal proves that the command was turned down. A 503 refusal or a lost
    // connection leaves open whether the server acted, so both end as unconfirmed.
    if (refusal != nullptr && refusal->statusCode >= 400 && refusal->statusCode <= 499) {
        if (refusal->code == "ATTEMPT_CONFLICT") return AgentStopOutcome::alreadyEnded();
        return AgentStopOutcome::failed(failure(error));
    }
    return AgentStopOutcome::unconfirmed();
}

Task<AgentStopOutcome> AgentStopFlow::run(std::string expectedAttemptID, AgentOperationCalls calls) {
    const auto expected = UUID::parse(expectedAttemptID);
    if (!expected) co_return AgentStopOutcome::failed(AgentOperationFailure::other);
    for (int round = 0; round < 2; ++round) {
        auto revision = co_await calls.read();
        if (!revision) co_return AgentStopOutcome::failed(failure(revision.error()));
        if (auto verdict = attemptCheck(*revision, *expected)) co_return std::move(*verdict);
        auto result = co_await calls.send(revision->revision, calls.newCommandID());
        if (result) co_return AgentStopOutcome::stopped();
        // The task changed between the read and the send. The next round reads again, which also
        // repeats the attempt check, and sends with the new revision and a new command identifier.
        // A second conflict goes to `sent` like any other error.
        if (round == 0 && isRevisionConflict(result.error())) continue;
        co_return sent(result.error());
    }
    co_return AgentStopOutcome::failed(AgentOperationFailure::other);
}

ReopenStep::Answer AgentReopenFlow::classify(const AgentOperationError& error) {
    using Answer = ReopenStep::Answer;
    if (const auto* refusal = error.refusal()) return Answer{Answer::Refused{refusal->statusCode, refusal->code}};
    const auto* apiError = error.failure();
    if (apiError != nullptr && apiError->is<SharedWorkspaceAPIError::Transport>()) return Answer{Answer::Transport{}};
    if (apiError != nullptr && apiError->is<SharedWorkspaceAPIError::InvalidResponse>()) {
        return Answer{Answer::Unreadable{}};
    }
    return Answer{Answer::NotSent{}};
}

Task<AgentReopenOutcome> AgentReopenFlow::run(bool hasNote, AgentOperationCalls calls) {
    using Answer = ReopenStep::Answer;
    ReopenStep step = ReopenStep::start();
    while (true) {
        const ReopenStep::Effect effect = step.effect();
        if (const auto* finish = std::get_if<ReopenStep::Effect::Finish>(&effect.value)) {
            const auto* failed = std::get_if<AgentReopenOutcome::Failed>(&finish->outcome.value);
            if (!hasNote && failed && failed->failure == AgentOperationFailure::serverTooOld) {
                co_return AgentReopenOutcome::failed(AgentOperationFailure::other);
            }
            co_return finish->outcome;
        }
        if (const auto* send = std::get_if<ReopenStep::Effect::Send>(&effect.value)) {
            const UUID command = send->command;
            auto result = co_await calls.send(send->revision, command);
            // The command goes back with its answer, so the machine knows which send was answered.
            step = step.next(result ? Answer{Answer::Accepted{}} : classify(result.error()), command);
            continue;
        }
        auto revision = co_await calls.read();
        // Drawn after every read, failed ones included; a later send uses whichever command the
        // machine puts in its effect.
        const UUID fresh = calls.newCommandID();
        step = step.next(revision ? Answer{Answer::Task{revision->status, revision->revision}} : classify(revision.error()),
                         fresh);
    }
}

}  // namespace dovede
