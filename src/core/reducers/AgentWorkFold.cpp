// The fold of agent task changes into a task's AgentWorkState: the only way a work state
// comes into being or changes. Pure: the result depends on the four arguments only.
//
// Every change is applied where the record lies and checks only what it brings and what
// it touches: the fold keeps every rule of `validated` by itself, so a record it made
// needs no second look (`agentWorkFold::apply`). `AgentWorkState::applying` still checks
// the whole record first, since its record may come from anywhere (a stored file, a
// hand-made value), and then applies the change to a copy.

#include "core/reducers/AgentWorkFold.hpp"

#include <algorithm>
#include <limits>

#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/agents/reports/AgentTextMeasure.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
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
    return AgentHandoff{
        AgentHandoffReport{report.branch, report.headSHA, report.worktree, report.prURL, std::move(nextSteps), report.notes},
        at, attemptNumber};
}

bool byID(const AgentCoordinationRequest& a, const AgentCoordinationRequest& b) { return a.id < b.id; }

// Applies one change of any kind but `enrolled` to the record in place. Each kind tests
// all of its preconditions, in order, before its first write, so a refused change leaves
// the record as it was. For the kinds that move the time stamps, notes whether any field
// took a different value: the semantic stamp moves only for a change that altered
// something, and noting it spares comparing the whole record before and after.
class Step {
public:
    Step(AgentWorkState& record, Instant at, std::string_view revision)
        : record_(record), at_(at), revision_(revision) {}

    bool changed() const { return changed_; }

    AgentTaskValidation operator()(const Change::ProviderReported& c) {
        const bool accepted = c.id == record_.executor.id &&
                              (c.provider == "codex" || c.provider == "claude" || c.provider == "other") &&
                              (!record_.executor.provider || *record_.executor.provider == c.provider);
        if (!accepted) return fail("executorProvider");
        assign(record_.executor.provider, c.provider);
        return {};
    }

    AgentTaskValidation operator()(const Change::SessionReported& c) {
        if (auto r = c.session.validated(); !r) return r;
        const bool bound =
            record_.execution.isRunning() && c.session.reportedAt == at_ &&
            (!record_.session || (record_.session->id == c.session.id && record_.session->reportedAt <= at_));
        if (!bound) return fail("sessionBinding");
        assign(record_.session, c.session);
        return {};
    }

    AgentTaskValidation operator()(const Change::CoordinationUpdated& c) {
        if (!agentTextMeasure::isUUIDText(c.id)) return fail("requestID");
        static const std::vector<AgentCoordinationRequest> none;
        const std::vector<AgentCoordinationRequest>& requests = record_.requests ? *record_.requests : none;
        // Identifiers are unique in a valid record, so at most one request is replaced.
        const auto kept = std::find_if(requests.begin(), requests.end(),
                                       [&](const AgentCoordinationRequest& request) { return request.id == c.id; });
        const bool replaces = kept != requests.end();
        if (c.request) {
            if (auto r = c.request->validated(); !r) return r;
            const bool inOrder = c.request->id == c.id && c.request->updatedAt == at_ &&
                                 c.request->revision == revision_ && (!replaces || kept->updatedAt <= at_);
            if (!inOrder) return fail("requestRevision");
        }
        if (requests.size() - (replaces ? 1 : 0) + (c.request ? 1 : 0) > 100) return fail("requests");

        const auto position = kept - requests.begin();
        const bool sorted = std::is_sorted(requests.begin(), requests.end(), byID);
        // A heartbeat moves no stamp, so what it alters is not noted.
        auto& list = record_.requests ? *record_.requests : record_.requests.emplace();
        if (!sorted) {
            // Only a record made elsewhere holds its requests out of order; the fold
            // sorts them on their first change.
            if (replaces) list.erase(list.begin() + position);
            if (c.request) list.push_back(*c.request);
            std::stable_sort(list.begin(), list.end(), byID);
        } else if (replaces && c.request) {
            // The same identifier keeps the same place.
            list[static_cast<std::size_t>(position)] = *c.request;
        } else if (replaces) {
            list.erase(list.begin() + position);
        } else if (c.request) {
            list.insert(std::lower_bound(list.begin(), list.end(), *c.request, byID), *c.request);
        }
        return {};
    }

    AgentTaskValidation operator()(const Change::Enrolled&) {
        // Enrolment is handled before any record is touched.
        return std::unexpected(Error::alreadyEnrolled());
    }

    AgentTaskValidation operator()(const Change::AttemptStarted& c) {
        if (auto r = agentWorkRules::executor(c.executor); !r) return r;
        if (auto r = text(c.id, "attemptID", 255); !r) return r;
        if (record_.execution.isRunning()) return std::unexpected(Error::attemptAlreadyRunning());
        const auto& used = record_.usedAttemptIDs;
        if (std::find(used.begin(), used.end(), c.id) != used.end()) return std::unexpected(Error::staleAttempt());
        if (record_.completedAt) return fail("attempt");
        const std::int64_t previous = record_.execution.attemptNumber();
        if (previous == std::numeric_limits<std::int64_t>::max()) return fail("attempt");
        if (c.reportWithinMinutes && !AgentWorkState::reportWithinMinutesRange.contains(*c.reportWithinMinutes)) {
            return fail("reportWithinMinutes");
        }
        // A new attempt always adds to the history, so the record always changes.
        changed_ = true;
        record_.usedAttemptIDs.push_back(c.id);
        record_.executor = c.executor;
        record_.unclaimed.reset();
        record_.session.reset();
        record_.activity.reset();
        record_.waitingOn.reset();
        record_.execution = AgentExecution::running(c.id, previous + 1, at_);
        record_.reportWithinMinutes = c.reportWithinMinutes;
        return {};
    }

    AgentTaskValidation operator()(const Change::AttemptFinished& c) {
        const auto* running = std::get_if<AgentExecution::Running>(&record_.execution.value);
        if (!running) return std::unexpected(Error::noRunningAttempt());
        if (c.id != running->id) return std::unexpected(Error::staleAttempt());
        if (at_ < running->openedAt) return fail("endedAt");
        if (c.summary) {
            if (auto r = text(*c.summary, "finishSummary", 2000); !r) return r;
        }
        std::optional<std::optional<AgentHandoff>> handoff;
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, running->number);
            if (!made) return std::unexpected(made.error());
            handoff.emplace(std::move(*made));
        }
        // The running attempt becomes a finished one, so the record always changes.
        changed_ = true;
        record_.execution = AgentExecution::finished(running->id, running->number, running->openedAt, at_, c.outcome,
                                                     c.summary);
        record_.activity.reset();
        record_.waitingOn.reset();
        record_.reportWithinMinutes.reset();
        record_.unclaimed = c.unclaimed && !c.unclaimed->isMalformed ? c.unclaimed : std::nullopt;
        if (handoff) record_.handoff = std::move(*handoff);
        return {};
    }

    AgentTaskValidation operator()(const Change::ActivityChanged& c) {
        if (c.activity) {
            if (auto r = text(*c.activity, "activity", 100); !r) return r;
        }
        if (!record_.execution.isRunning() || record_.completedAt) return std::unexpected(Error::noRunningAttempt());
        if (c.waitingOn) {
            if (auto r = agentWorkRules::waitingOn(*c.waitingOn, c.activity); !r) return r;
        }
        if (c.reportWithinMinutes && !AgentWorkState::reportWithinMinutesRange.contains(*c.reportWithinMinutes)) {
            return fail("reportWithinMinutes");
        }
        assign(record_.activity, c.activity);
        assign(record_.waitingOn, c.waitingOn);
        if (c.reportWithinMinutes) assign(record_.reportWithinMinutes, c.reportWithinMinutes);
        return {};
    }

    AgentTaskValidation operator()(const Change::PlanReplaced& c) {
        if (auto r = agentWorkRules::plan(c.plan); !r) return r;
        assign(record_.plan, c.plan);
        return {};
    }

    AgentTaskValidation operator()(const Change::CheckpointUpdated& c) {
        if (auto r = agentWorkRules::checkpoint(c.checkpoint); !r) return r;
        if (!record_.plan) return std::unexpected(Error::unknownCheckpoint());
        auto& checkpoints = record_.plan->checkpoints;
        auto it = std::find_if(checkpoints.begin(), checkpoints.end(),
                               [&](const AgentCheckpoint& checkpoint) { return checkpoint.id == c.checkpoint.id; });
        if (it == checkpoints.end()) return std::unexpected(Error::unknownCheckpoint());
        assign(*it, c.checkpoint);
        return {};
    }

    AgentTaskValidation operator()(const Change::ProgressReported& c) {
        if (auto r = text(c.summary, "progress", 2000); !r) return r;
        if (c.checkpointID) {
            if (auto r = text(*c.checkpointID, "checkpointID", 255); !r) return r;
        }
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, record_.execution.attemptNumber());
            if (!made) return std::unexpected(made.error());
            assign(record_.handoff, std::move(*made));
        }
        assign(record_.latestProgress, c.summary);
        assign(record_.latestProgressCheckpointID, c.checkpointID);
        return {};
    }

    AgentTaskValidation operator()(const Change::OutputRecorded& c) {
        if (auto r = agentWorkRules::output(c.output); !r) return r;
        auto& outputs = record_.outputs;
        auto it = std::find_if(outputs.begin(), outputs.end(),
                               [&](const AgentOutput& output) { return output.id == c.output.id; });
        if (it != outputs.end()) {
            assign(*it, c.output);
        } else {
            if (outputs.size() >= 100) return fail("outputs");
            changed_ = true;
            outputs.push_back(c.output);
        }
        return {};
    }

    AgentTaskValidation operator()(const Change::OutputRemoved& c) {
        if (std::erase_if(record_.outputs, [&](const AgentOutput& output) { return output.id == c.id; }) == 0) {
            return std::unexpected(Error::unknownOutput());
        }
        changed_ = true;
        return {};
    }

    AgentTaskValidation operator()(const Change::CompletionChanged& c) {
        if (!c.completed) {
            if (record_.completedAt) {
                changed_ = true;
                record_.completedAt.reset();
                record_.completionSummary.reset();
                record_.reopened = AgentReopened{at_, c.reason ? c.reason->text : std::nullopt};
            }
            return {};
        }
        if (record_.execution.isRunning()) return fail("completionWhileRunning");
        if (c.summary) {
            if (auto r = text(*c.summary, "completionSummary", 2000); !r) return r;
        }
        if (c.handoff) {
            auto made = folded(*c.handoff, at_, record_.execution.attemptNumber());
            if (!made) return std::unexpected(made.error());
            assign(record_.handoff, std::move(*made));
        }
        if (!record_.completedAt) {
            changed_ = true;
            record_.completedAt = at_;
            record_.completionSummary = c.summary;
        }
        clear(record_.activity);
        clear(record_.waitingOn);
        clear(record_.unclaimed);
        clear(record_.reopened);
        return {};
    }

private:
    // Writes a field only when the value differs, noting the change.
    template <typename Field, typename Value>
    void assign(Field& field, Value&& value) {
        if (field == value) return;
        field = std::forward<Value>(value);
        changed_ = true;
    }

    template <typename T>
    void clear(std::optional<T>& field) {
        if (!field) return;
        field.reset();
        changed_ = true;
    }

    AgentWorkState& record_;
    Instant at_;
    std::string_view revision_;
    bool changed_ = false;
};

// Provider, session and coordination reports are heartbeats: they replace the revision
// but move neither time stamp.
bool movesStamps(const AgentTaskChange& change) {
    return !std::holds_alternative<Change::ProviderReported>(change.value) &&
           !std::holds_alternative<Change::SessionReported>(change.value) &&
           !std::holds_alternative<Change::CoordinationUpdated>(change.value);
}

AgentWorkState enrolled(const Change::Enrolled& change, Instant at, std::string_view revision) {
    AgentWorkState state;
    state.executor = change.executor;
    if (change.unclaimed && !change.unclaimed->isMalformed) state.unclaimed = change.unclaimed;
    state.execution = AgentExecution::notStarted();
    state.semanticUpdatedAt = at;
    state.lastReportedAt = at;
    state.revision = std::string(revision);
    return state;
}

// A change of any kind but `enrolled` applied to a record known to be valid, in place.
AgentTaskValidation stepping(const AgentTaskChange& change, AgentWorkState& record, Instant at,
                             std::string_view revision) {
    if (at < record.lastReportedAt) return fail("timeRegression");
    Step step(record, at, revision);
    if (auto r = std::visit(step, change.value); !r) return r;
    if (movesStamps(change)) {
        if (step.changed()) record.semanticUpdatedAt = at;
        record.lastReportedAt = at;
    }
    record.revision.assign(revision);
    return {};
}

}  // namespace

std::expected<AgentWorkState, AgentTaskValidationError> AgentWorkState::applying(
    const AgentTaskChange& change, const std::optional<AgentWorkState>& current, Instant at, std::string_view revision) {
    if (auto r = text(revision, "revision", 512); !r) return std::unexpected(r.error());
    // `at` is always finite: an Instant is a whole count of microseconds.
    if (const auto* enrolment = std::get_if<Change::Enrolled>(&change.value)) {
        if (current) return std::unexpected(Error::alreadyEnrolled());
        if (auto r = agentWorkRules::executor(enrolment->executor); !r) return std::unexpected(r.error());
        return enrolled(*enrolment, at, revision);
    }
    if (!current) return std::unexpected(Error::notEnrolled());
    if (auto r = current->validated(); !r) return std::unexpected(r.error());
    AgentWorkState next = *current;
    if (auto r = stepping(change, next, at, revision); !r) return std::unexpected(r.error());
    return next;
}

AgentTaskValidation agentWorkFold::apply(const AgentTaskChange& change, std::optional<AgentWorkState>& record,
                                          Instant at, std::string_view revision) {
    if (auto r = text(revision, "revision", 512); !r) return r;
    if (const auto* enrolment = std::get_if<Change::Enrolled>(&change.value)) {
        if (record) return std::unexpected(Error::alreadyEnrolled());
        if (auto r = agentWorkRules::executor(enrolment->executor); !r) return r;
        record = enrolled(*enrolment, at, revision);
        return {};
    }
    if (!record) return std::unexpected(Error::notEnrolled());
    // The one rule the fold does not keep by itself: a reopen note is stored as given, and
    // a note without meaningful text leaves a record that refuses every later change.
    if (const auto& reopened = record->reopened; reopened && reopened->reason &&
                                                 !AgentReopenNote::meaningful(*reopened->reason)) {
        return fail("reopened");
    }
    return stepping(change, *record, at, revision);
}

}  // namespace dovede
