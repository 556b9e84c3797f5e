// The whole-record check of an agent work state. Instants are whole counts of
// microseconds, so every time stamp is finite and only the order of times is tested.

#include <algorithm>
#include <vector>

#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/reducers/AgentWorkRules.hpp"

namespace dovede {
namespace {

using agentWorkRules::fail;
using agentWorkRules::text;

// Ties the list of used attempt ids to the execution: empty before the first attempt, otherwise
// one id per attempt with the current one last. With three ids the execution must be attempt 3 and
// carry the third id.
AgentTaskValidation validateAttemptHistory(const AgentWorkState& state) {
    if (!agentWorkRules::uniqueIDs(state.usedAttemptIDs, [](const std::string& id) -> std::string_view { return id; })) {
        return fail("attemptHistory");
    }
    if (std::holds_alternative<AgentExecution::NotStarted>(state.execution.value)) {
        if (!state.usedAttemptIDs.empty()) return fail("attemptHistory");
    } else {
        const auto number = state.execution.attemptNumber();
        // A running or finished attempt numbered 0 has no last entry to match.
        if (state.usedAttemptIDs.empty() || static_cast<std::int64_t>(state.usedAttemptIDs.size()) != number ||
            state.usedAttemptIDs.back() != state.execution.attemptID()) {
            return fail("attemptHistory");
        }
    }
    // The texts come after the structure, so a list with two blank ids is reported as
    // "attemptHistory", not as "attemptID".
    for (const auto& id : state.usedAttemptIDs) {
        if (auto r = text(id, "attemptID", 255); !r) return r;
    }
    return {};
}

// An execution that has not started matches neither branch and passes. The attempt's texts are
// tested before its number and times, so a bad id is named before a bad order.
AgentTaskValidation validateExecution(const AgentWorkState& state) {
    if (const auto* running = std::get_if<AgentExecution::Running>(&state.execution.value)) {
        if (auto r = text(running->id, "attemptID", 255); !r) return r;
        // Attempt numbers start at 1, and a running attempt excludes a completion time.
        if (running->number <= 0 || running->openedAt > state.semanticUpdatedAt || state.completedAt) {
            return fail("execution");
        }
    } else if (const auto* finished = std::get_if<AgentExecution::Finished>(&state.execution.value)) {
        if (auto r = text(finished->id, "attemptID", 255); !r) return r;
        if (finished->summary) {
            if (auto r = text(*finished->summary, "finishSummary", 2000); !r) return r;
        }
        // Equal times pass throughout. An attempt opened at 10 and ended at 20 needs a semantic
        // update at 20 or later and, if the task is completed, a completion at 20 or later.
        if (finished->number <= 0 || finished->openedAt > finished->endedAt ||
            finished->endedAt > state.semanticUpdatedAt ||
            (state.completedAt && *state.completedAt < finished->endedAt)) {
            return fail("execution");
        }
    }
    return {};
}

// The caller must have tested that a handoff is present, because it is dereferenced without a
// check.
AgentTaskValidation validateHandoff(const AgentWorkState& state) {
    const AgentHandoff& handoff = *state.handoff;
    const AgentHandoffReport report = handoff.report();
    // A present but empty list of next steps fails even when other fields are filled; an absent
    // list is fine. The handoff may belong to an earlier attempt: with the execution at attempt 2,
    // numbers 0 to 2 pass and 3 fails.
    if (report.isEmpty() || (handoff.nextSteps && handoff.nextSteps->empty()) ||
        handoff.reportedAt > state.semanticUpdatedAt || handoff.attemptNumber < 0 ||
        handoff.attemptNumber > state.execution.attemptNumber()) {
        return fail("handoff");
    }
    return agentWorkRules::handoffReport(report);
}

}  // namespace

// Returns the first broken rule, so the order of the blocks is part of the result. Absent optional
// fields are skipped. Later blocks rely on earlier ones, as the waiting block does on the activity
// block.
AgentTaskValidation AgentWorkState::validated() const {
    if (session) {
        if (auto r = session->validated(); !r) return r;
    }
    if (requests) {
        if (requests->size() > 100 ||
            !agentWorkRules::uniqueIDs(*requests, [](const AgentCoordinationRequest& r) -> std::string_view { return r.id; })) {
            return fail("requests");
        }
        for (const auto& request : *requests) {
            if (auto r = request.validated(); !r) return r;
        }
    }
    if (auto r = agentWorkRules::executor(executor); !r) return r;
    if (auto r = text(revision, "revision", 512); !r) return r;

    // Keeps completion no later than the semantic update, and that no later than the last report.
    // The other time tests compare against the semantic update alone, and so stay within the last
    // report through this line.
    if (semanticUpdatedAt > lastReportedAt || (completedAt && *completedAt > semanticUpdatedAt)) return fail("time");
    if (auto r = validateAttemptHistory(*this); !r) return r;
    if (auto r = validateExecution(*this); !r) return r;

    const bool running = execution.isRunning();
    if (activity) {
        if (auto r = text(*activity, "activity", 100); !r) return r;
        // Activity belongs to a running attempt. A badly formed text is reported before the
        // missing attempt.
        if (!running) return std::unexpected(AgentTaskValidationError::noRunningAttempt());
    }
    if (reportWithinMinutes) {
        if (!reportWithinMinutesRange.contains(*reportWithinMinutes)) return fail("reportWithinMinutes");
        if (!running) return std::unexpected(AgentTaskValidationError::noRunningAttempt());
    }
    if (waitingOn) {
        // The rule demands the "waiting" activity, and an activity has already been shown to need
        // a running attempt, so no test for one is repeated here.
        if (auto r = agentWorkRules::waitingOn(*waitingOn, activity); !r) return r;
    }
    // An unclaimed note marked as malformed is let through whatever the state of the task; a
    // well-formed one excludes both a running attempt and a completion.
    if (unclaimed && !unclaimed->isMalformed && (running || completedAt)) return fail("unclaimed");
    // A reopen note and a completion time exclude each other. The reason may be absent, but a
    // given one must be meaningful.
    if (reopened && (completedAt || reopened->at > semanticUpdatedAt ||
                     (reopened->reason && !AgentReopenNote::meaningful(*reopened->reason)))) {
        return fail("reopened");
    }
    if (completedAt) {
        if (running) return fail("completion");
        if (activity) return fail("completionActivity");
    }
    if (plan) {
        if (auto r = agentWorkRules::plan(*plan); !r) return r;
    }
    if (latestProgress) {
        if (auto r = text(*latestProgress, "progress", 2000); !r) return r;
    }
    if (latestProgressCheckpointID) {
        if (auto r = text(*latestProgressCheckpointID, "checkpointID", 255); !r) return r;
        // A checkpoint id needs progress text beside it.
        if (!latestProgress) return fail("progressCheckpoint");
    }
    // The size is tested first, so the uniqueness check handles at most 100 ids.
    if (outputs.size() > 100 ||
        !agentWorkRules::uniqueIDs(outputs, [](const AgentOutput& output) -> std::string_view { return output.id; })) {
        return fail("outputs");
    }
    for (const auto& output : outputs) {
        if (auto r = agentWorkRules::output(output); !r) return r;
    }
    if (handoff) {
        if (auto r = validateHandoff(*this); !r) return r;
    }
    if (completionSummary) {
        // On a task that is not completed the summary is refused before its text is measured.
        if (!completedAt) return fail("completionSummary");
        if (auto r = text(*completionSummary, "completionSummary", 2000); !r) return r;
    }
    return {};
}

}  // namespace dovede
