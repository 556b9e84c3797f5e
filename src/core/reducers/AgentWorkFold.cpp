// The fold of agent task changes into a task's AgentWorkState: the only way a work state
// comes into being or changes. Pure: the result depends on the four arguments only.

#include <algorithm>
#include <limits>

#include "core/models/AgentTextMeasure.hpp"
#include "core/models/AgentWorkState.hpp"
#include "core/reducers/AgentWorkRules.hpp"

namespace dovede {
namespace {

using agentWorkRules::fail;
using agentWorkRules::text;
using Change = AgentTaskChange;
using Error = AgentTaskValidationError;

// A held hand-off from a report: none for an empty report (which clears the held one),
// else the report's fields, stamped with the change time and the attempt number.
std::expected<std::optional<AgentHandoff>, Error> folded(const AgentHandoffReport& report, Instant at,
                                                         std::int64_t attemptNumber) {
    if (report.isEmpty()) return std::optional<AgentHandoff>{};
    if (auto r = agentWorkRules::handoffReport(report); !r) return std::unexpected(r.error());
    std::optional<std::vector<std::string>> nextSteps = report.nextSteps;
    if (nextSteps && nextSteps->empty()) nextSteps.reset();
    return AgentHandoff{report.branch, report.headSHA, report.worktree, report.prURL, std::move(nextSteps),
                        report.notes,  at,             attemptNumber};
}

// Applies one change of any kind but `enrolled` to `next`, a copy of the current record,
// testing the kind's preconditions in order. The first failure discards the copy.
class Step {
public:
    Step(AgentWorkState& next, Instant at, std::string_view revision) : next_(next), at_(at), revision_(revision) {}

    AgentTaskValidation operator()(const Change::ProviderReported& c) {
        const bool accepted = c.id == next_.executor.id &&
                              (c.provider == "codex" || c.provider == "claude" || c.provider == "other") &&
                              (!next_.executor.provider || *next_.executor.provider == c.provider);
        if (!accepted) return fail("executorProvider");
        next_.executor.provider = c.provider;
        return {};
    }

    AgentTaskValidation operator()(const Change::SessionReported& c) {
        if (auto r = c.session.validated(); !r) return r;
        const bool bound = next_.execution.isRunning() && c.session.reportedAt == at_ &&
                           (!next_.session || (next_.session->id == c.session.id && next_.session->reportedAt <= at_));
        if (!bound) return fail("sessionBinding");
        next_.session = c.session;
        return {};
    }

    AgentTaskValidation operator()(const Change::CoordinationUpdated& c) {
        if (!agentTextMeasure::isUUIDText(c.id)) return fail("requestID");
        std::vector<AgentCoordinationRequest> requests = next_.requests.value_or(std::vector<AgentCoordinationRequest>{});
        const auto sameID = [&](const AgentCoordinationRequest& request) { return request.id == c.id; };
        if (c.request) {
            if (auto r = c.request->validated(); !r) return r;
            const auto kept = std::find_if(requests.begin(), requests.end(), sameID);
            const bool inOrder = c.request->id == c.id && c.request->updatedAt == at_ &&
                                 c.request->revision == revision_ && (kept == requests.end() || kept->updatedAt <= at_);
            if (!inOrder) return fail("requestRevision");
        }
        std::erase_if(requests, sameID);
        if (c.request) requests.push_back(*c.request);
        if (requests.size() > 100) return fail("requests");
        std::stable_sort(requests.begin(), requests.end(),
                         [](const AgentCoordinationRequest& a, const AgentCoordinationRequest& b) { return a.id < b.id; });
        next_.requests = std::move(requests);
        return {};
    }

    AgentTaskValidation operator()(const Change::Enrolled&) {
        // Enrolment is handled before any record is copied.
        return std::unexpected(Error::alreadyEnrolled());
    }

    AgentTaskValidation operator()(const Change::AttemptStarted& c) {
        if (auto r = agentWorkRules::executor(c.executor); !r) return r;
        if (auto r = text(c.id, "attemptID", 255); !r) return r;
        if (next_.execution.isRunning()) return std::unexpected(Error::attemptAlreadyRunning());
        if (std::find(next_.usedAttemptIDs.begin(), next_.usedAttemptIDs.end(), c.id) != next_.usedAttemptIDs.end()) {
            return std::unexpected(Error::staleAttempt());
        }
        if (next_.completedAt) return fail("attempt");
        const std::int64_t previous = next_.execution.attemptNumber();
        if (previous == std::numeric_limits<std::int64_t>::max()) return fail("attempt");
        if (c.reportWithinMinutes && !AgentWorkState::reportWithinMinutesRange.contains(*c.reportWithinMinutes)) {
            return fail("reportWithinMinutes");
        }
        next_.usedAttemptIDs.push_back(c.id);
        next_.executor = c.executor;
        next_.unclaimed.reset();
        next_.session.reset();
        next_.activity.reset();
        next_.waitingOn.reset();
        next_.execution = AgentExecution::running(c.id, previous + 1, at_);
        next_.reportWithinMinutes = c.reportWithinMinutes;
        return {};
    }

    AgentTaskValidation operator()(const Change::AttemptFinished& c) {
        const auto* running = std::get_if<AgentExecution::Running>(&next_.execution.value);
        if (!running) return std::unexpected(Error::noRunningAttempt());
        if (c.id != running->id) return std::unexpected(Error::staleAttempt());
        if (at_ < running->openedAt) return fail("endedAt");
        if (c.summary) {
            if (auto r = text(*c.summary, "finishSummary", 2000); !r) return r;
        }
        std::optional<AgentHandoff> handoff = next_.handoff;
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, running->number);
            if (!made) return std::unexpected(made.error());
            handoff = std::move(*made);
        }
        next_.execution = AgentExecution::finished(running->id, running->number, running->openedAt, at_, c.outcome,
                                                   c.summary);
        next_.activity.reset();
        next_.waitingOn.reset();
        next_.reportWithinMinutes.reset();
        next_.unclaimed = c.unclaimed && !c.unclaimed->isMalformed ? c.unclaimed : std::nullopt;
        next_.handoff = std::move(handoff);
        return {};
    }

    AgentTaskValidation operator()(const Change::ActivityChanged& c) {
        if (c.activity) {
            if (auto r = text(*c.activity, "activity", 100); !r) return r;
        }
        if (!next_.execution.isRunning() || next_.completedAt) return std::unexpected(Error::noRunningAttempt());
        if (c.waitingOn) {
            if (auto r = agentWorkRules::waitingOn(*c.waitingOn, c.activity); !r) return r;
        }
        if (c.reportWithinMinutes && !AgentWorkState::reportWithinMinutesRange.contains(*c.reportWithinMinutes)) {
            return fail("reportWithinMinutes");
        }
        next_.activity = c.activity;
        next_.waitingOn = c.waitingOn;
        if (c.reportWithinMinutes) next_.reportWithinMinutes = c.reportWithinMinutes;
        return {};
    }

    AgentTaskValidation operator()(const Change::PlanReplaced& c) {
        if (auto r = agentWorkRules::plan(c.plan); !r) return r;
        next_.plan = c.plan;
        return {};
    }

    AgentTaskValidation operator()(const Change::CheckpointUpdated& c) {
        if (auto r = agentWorkRules::checkpoint(c.checkpoint); !r) return r;
        if (!next_.plan) return std::unexpected(Error::unknownCheckpoint());
        auto& checkpoints = next_.plan->checkpoints;
        auto it = std::find_if(checkpoints.begin(), checkpoints.end(),
                               [&](const AgentCheckpoint& checkpoint) { return checkpoint.id == c.checkpoint.id; });
        if (it == checkpoints.end()) return std::unexpected(Error::unknownCheckpoint());
        *it = c.checkpoint;
        return {};
    }

    AgentTaskValidation operator()(const Change::ProgressReported& c) {
        if (auto r = text(c.summary, "progress", 2000); !r) return r;
        if (c.checkpointID) {
            if (auto r = text(*c.checkpointID, "checkpointID", 255); !r) return r;
        }
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, next_.execution.attemptNumber());
            if (!made) return std::unexpected(made.error());
            next_.handoff = std::move(*made);
        }
        next_.latestProgress = c.summary;
        next_.latestProgressCheckpointID = c.checkpointID;
        return {};
    }

    AgentTaskValidation operator()(const Change::OutputRecorded& c) {
        if (auto r = agentWorkRules::output(c.output); !r) return r;
        auto& outputs = next_.outputs;
        auto it = std::find_if(outputs.begin(), outputs.end(),
                               [&](const AgentOutput& output) { return output.id == c.output.id; });
        if (it != outputs.end()) {
            *it = c.output;
        } else {
            if (outputs.size() >= 100) return fail("outputs");
            outputs.push_back(c.output);
        }
        return {};
    }

    AgentTaskValidation operator()(const Change::OutputRemoved& c) {
        if (std::erase_if(next_.outputs, [&](const AgentOutput& output) { return output.id == c.id; }) == 0) {
            return std::unexpected(Error::unknownOutput());
        }
        return {};
    }

    AgentTaskValidation operator()(const Change::CompletionChanged& c) {
        if (!c.completed) {
            if (next_.completedAt) {
                next_.completedAt.reset();
                next_.completionSummary.reset();
                next_.reopened = AgentReopened{at_, c.reason ? c.reason->text : std::nullopt};
            }
            return {};
        }
        if (next_.execution.isRunning()) return fail("completionWhileRunning");
        if (c.summary) {
            if (auto r = text(*c.summary, "completionSummary", 2000); !r) return r;
        }
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, next_.execution.attemptNumber());
            if (!made) return std::unexpected(made.error());
            next_.handoff = std::move(*made);
        }
        if (!next_.completedAt) {
            next_.completedAt = at_;
            next_.completionSummary = c.summary;
        }
        next_.activity.reset();
        next_.waitingOn.reset();
        next_.unclaimed.reset();
        next_.reopened.reset();
        return {};
    }

private:
    AgentWorkState& next_;
    Instant at_;
    std::string_view revision_;
};

// Provider, session and coordination reports are heartbeats: they replace the revision
// but move neither time stamp.
bool movesStamps(const AgentTaskChange& change) {
    return !std::holds_alternative<Change::ProviderReported>(change.value) &&
           !std::holds_alternative<Change::SessionReported>(change.value) &&
           !std::holds_alternative<Change::CoordinationUpdated>(change.value);
}

std::expected<AgentWorkState, Error> enrolling(const Change::Enrolled& change, const std::optional<AgentWorkState>& current,
                                               Instant at, std::string_view revision) {
    if (current) return std::unexpected(Error::alreadyEnrolled());
    if (auto r = agentWorkRules::executor(change.executor); !r) return std::unexpected(r.error());
    AgentWorkState state;
    state.executor = change.executor;
    if (change.unclaimed && !change.unclaimed->isMalformed) state.unclaimed = change.unclaimed;
    state.execution = AgentExecution::notStarted();
    state.semanticUpdatedAt = at;
    state.lastReportedAt = at;
    state.revision = std::string(revision);
    return state;
}

}  // namespace

std::expected<AgentWorkState, AgentTaskValidationError> AgentWorkState::applying(
    const AgentTaskChange& change, const std::optional<AgentWorkState>& current, Instant at, std::string_view revision) {
    if (auto r = text(revision, "revision", 512); !r) return std::unexpected(r.error());
    // `at` is always finite: an Instant is a whole count of microseconds.
    if (const auto* enrolled = std::get_if<Change::Enrolled>(&change.value)) {
        return enrolling(*enrolled, current, at, revision);
    }
    if (!current) return std::unexpected(Error::notEnrolled());
    if (auto r = current->validated(); !r) return std::unexpected(r.error());
    if (at < current->lastReportedAt) return std::unexpected(Error::invalidValue("timeRegression"));

    AgentWorkState next = *current;
    if (auto r = std::visit(Step(next, at, revision), change.value); !r) return std::unexpected(r.error());

    if (movesStamps(change)) {
        if (next != *current) next.semanticUpdatedAt = at;
        next.lastReportedAt = at;
    }
    next.revision = std::string(revision);
    return next;
}

}  // namespace dovede
