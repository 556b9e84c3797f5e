/*
 * Models an agent's report as a tagged union: thirteen small structs, one variant that holds
 * exactly one of them, and a static factory for each that builds the struct and wraps it. Callers
 * pick a factory, and later code looks at value to learn which case it got. Each struct lists its
 * fields and then a members tuple of pointers to them; hashing goes through that tuple, while
 * equality compares the fields directly. A new case therefore needs its struct, a place in Value,
 * a factory and a hash line at the end.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "core/models/agents/reports/AgentAttemptOutcome.hpp"
#include "core/models/agents/reports/AgentCheckpoint.hpp"
#include "core/models/agents/reports/AgentCoordinationRequest.hpp"
#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentHandoffReport.hpp"
#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/agents/reports/AgentPlan.hpp"
#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/agents/reports/AgentSession.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/models/agents/reports/AgentWaitingOn.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One report an outside agent makes about one task. It travels as the `change` of an
// `agentTaskUpdated` event, which supplies the time and the task. Building or reading a
// change judges nothing: the fold decides whether the task's agent work accepts it.
struct AgentTaskChange {
    // Both fields are plain text, so a provider name outside the AgentProvider cases is kept as it
    // came.
    struct ProviderReported {
        std::string id;
        std::string provider;
        // The pointers can only name fields already declared, so the tuple has to follow them.
        // Keep it in step with the fields: one left out would still count in operator== but no
        // longer reach the hash. The same holds for the tuple in each case below.
        static constexpr auto members = std::tuple{&ProviderReported::id, &ProviderReported::provider};
        friend bool operator==(const ProviderReported&, const ProviderReported&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct SessionReported {
        AgentSession session;
        static constexpr auto members = std::tuple{&SessionReported::session};
        friend bool operator==(const SessionReported&, const SessionReported&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // The id stands apart from the optional request, so a change without a request still says
    // which coordination it is about.
    struct CoordinationUpdated {
        std::string id;
        std::optional<AgentCoordinationRequest> request;
        static constexpr auto members = std::tuple{&CoordinationUpdated::id, &CoordinationUpdated::request};
        friend bool operator==(const CoordinationUpdated&, const CoordinationUpdated&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // Carries an executor but no attempt id, so nothing in it ties the report to one attempt,
    // unlike AttemptStarted.
    struct Enrolled {
        AgentExecutor executor;
        std::optional<AgentUnclaimed> unclaimed;
        static constexpr auto members = std::tuple{&Enrolled::executor, &Enrolled::unclaimed};
        friend bool operator==(const Enrolled&, const Enrolled&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct AttemptStarted {
        std::string id;
        AgentExecutor executor;
        // Absent means that no figure was given, which is not the same as 0: the optional keeps
        // the two apart, in comparisons as well.
        std::optional<std::int64_t> reportWithinMinutes;
        static constexpr auto members = std::tuple{
            &AttemptStarted::id, &AttemptStarted::executor, &AttemptStarted::reportWithinMinutes};
        friend bool operator==(const AttemptStarted&, const AttemptStarted&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct AttemptFinished {
        std::string id;
        // A default-built value reads as succeeded, so code that fills the fields by hand has to
        // set the outcome itself. The attemptFinished factory has no default for it and makes the
        // caller choose.
        AgentAttemptOutcome outcome = AgentAttemptOutcome::succeeded;
        std::optional<std::string> summary;
        std::optional<AgentHandoffReport> handoff;
        std::optional<AgentUnclaimed> unclaimed;
        static constexpr auto members = std::tuple{
            &AttemptFinished::id, &AttemptFinished::outcome, &AttemptFinished::summary, &AttemptFinished::handoff,
            &AttemptFinished::unclaimed};
        friend bool operator==(const AttemptFinished&, const AttemptFinished&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // All three fields are optional and independent, so a report with none of them set can be
    // built and is still a change of its own.
    struct ActivityChanged {
        std::optional<std::string> activity;
        std::optional<std::int64_t> reportWithinMinutes;
        std::optional<AgentWaitingOn> waitingOn;
        static constexpr auto members = std::tuple{
            &ActivityChanged::activity, &ActivityChanged::reportWithinMinutes, &ActivityChanged::waitingOn};
        friend bool operator==(const ActivityChanged&, const ActivityChanged&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // Holds a whole plan, where CheckpointUpdated holds a single checkpoint.
    struct PlanReplaced {
        AgentPlan plan;
        static constexpr auto members = std::tuple{&PlanReplaced::plan};
        friend bool operator==(const PlanReplaced&, const PlanReplaced&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct CheckpointUpdated {
        AgentCheckpoint checkpoint;
        static constexpr auto members = std::tuple{&CheckpointUpdated::checkpoint};
        friend bool operator==(const CheckpointUpdated&, const CheckpointUpdated&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct ProgressReported {
        std::string summary;
        // Refers to a checkpoint by its id alone. Nothing here compares it with a plan, so code
        // that reads it has to allow for an id that matches no step.
        std::optional<std::string> checkpointID;
        std::optional<AgentHandoffReport> handoff;
        static constexpr auto members = std::tuple{
            &ProgressReported::summary, &ProgressReported::checkpointID, &ProgressReported::handoff};
        friend bool operator==(const ProgressReported&, const ProgressReported&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct OutputRecorded {
        AgentOutput output;
        static constexpr auto members = std::tuple{&OutputRecorded::output};
        friend bool operator==(const OutputRecorded&, const OutputRecorded&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // The id is enough to name what goes, while OutputRecorded brings the full output.
    struct OutputRemoved {
        std::string id;
        static constexpr auto members = std::tuple{&OutputRemoved::id};
        friend bool operator==(const OutputRemoved&, const OutputRemoved&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // One case serves both directions, told apart by the flag: true for a completed task, false
    // for one that is not. The fields do not depend on the flag in the type, so a reason can sit
    // beside completed = true.
    struct CompletionChanged {
        bool completed = false;
        std::optional<std::string> summary;
        std::optional<AgentHandoffReport> handoff;
        // Two optionals are nested here, which gives three states: no note, a note without text,
        // and a note with text. The first two compare unequal, although neither has any words to
        // show.
        std::optional<AgentReopenNote> reason;
        static constexpr auto members = std::tuple{
            &CompletionChanged::completed, &CompletionChanged::summary, &CompletionChanged::handoff,
            &CompletionChanged::reason};
        friend bool operator==(const CompletionChanged&, const CompletionChanged&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };

    using Value = std::variant<ProviderReported, SessionReported, CoordinationUpdated, Enrolled, AttemptStarted,
                               AttemptFinished, ActivityChanged, PlanReplaced, CheckpointUpdated, ProgressReported,
                               OutputRecorded, OutputRemoved, CompletionChanged>;
    // Holds ProviderReported with two empty strings when default-built, because that is the first
    // alternative of Value. Putting another case first would change this default.
    Value value;

    // One constructor per case, taking the case's fields in order.
    static AgentTaskChange providerReported(std::string id, std::string provider) {
        // The outer braces fill value and the inner ones fill the case, both by position. Id and
        // provider are both strings, so swapping them would still compile.
        return {ProviderReported{std::move(id), std::move(provider)}};
    }
    static AgentTaskChange sessionReported(AgentSession session) { return {SessionReported{std::move(session)}}; }
    // The request has no default here, so a caller without one has to pass std::nullopt and say so
    // openly.
    static AgentTaskChange coordinationUpdated(std::string id, std::optional<AgentCoordinationRequest> request) {
        return {CoordinationUpdated{std::move(id), std::move(request)}};
    }
    static AgentTaskChange enrolled(AgentExecutor executor, std::optional<AgentUnclaimed> unclaimed = std::nullopt) {
        return {Enrolled{std::move(executor), std::move(unclaimed)}};
    }
    // For example, attemptStarted("a1", executor, 30) holds id "a1" and 30 minutes, and without
    // the last argument the minutes are absent.
    static AgentTaskChange attemptStarted(std::string id, AgentExecutor executor,
                                          std::optional<std::int64_t> reportWithinMinutes = std::nullopt) {
        return {AttemptStarted{std::move(id), std::move(executor), reportWithinMinutes}};
    }
    static AgentTaskChange attemptFinished(std::string id, AgentAttemptOutcome outcome,
                                           std::optional<std::string> summary = std::nullopt,
                                           std::optional<AgentHandoffReport> handoff = std::nullopt,
                                           std::optional<AgentUnclaimed> unclaimed = std::nullopt) {
        return {AttemptFinished{std::move(id), outcome, std::move(summary), std::move(handoff), std::move(unclaimed)}};
    }
    static AgentTaskChange activityChanged(std::optional<std::string> activity,
                                           std::optional<std::int64_t> reportWithinMinutes = std::nullopt,
                                           std::optional<AgentWaitingOn> waitingOn = std::nullopt) {
        // The minutes are a small optional integer, so they are copied, while the text and
        // waitingOn are moved on from the by-value parameters.
        return {ActivityChanged{std::move(activity), reportWithinMinutes, std::move(waitingOn)}};
    }
    static AgentTaskChange planReplaced(AgentPlan plan) { return {PlanReplaced{std::move(plan)}}; }
    static AgentTaskChange checkpointUpdated(AgentCheckpoint checkpoint) {
        return {CheckpointUpdated{std::move(checkpoint)}};
    }
    static AgentTaskChange progressReported(std::string summary, std::optional<std::string> checkpointID = std::nullopt,
                                            std::optional<AgentHandoffReport> handoff = std::nullopt) {
        return {ProgressReported{std::move(summary), std::move(checkpointID), std::move(handoff)}};
    }
    static AgentTaskChange outputRecorded(AgentOutput output) { return {OutputRecorded{std::move(output)}}; }
    static AgentTaskChange outputRemoved(std::string id) { return {OutputRemoved{std::move(id)}}; }
    // For example, completionChanged(true, "Done") holds the summary "Done" with no handoff and no
    // reason. To give only a reason, the two arguments before it have to be passed as
    // std::nullopt.
    static AgentTaskChange completionChanged(bool completed, std::optional<std::string> summary = std::nullopt,
                                             std::optional<AgentHandoffReport> handoff = std::nullopt,
                                             std::optional<AgentReopenNote> reason = std::nullopt) {
        return {CompletionChanged{completed, std::move(summary), std::move(handoff), std::move(reason)}};
    }

    // The case's name as written in JSON ("providerReported").
    std::string_view caseName() const;

    // The variants have to hold the same case before any fields are compared, so an outputRecorded
    // never equals an outputRemoved, even when both concern the same output.
    friend bool operator==(const AgentTaskChange&, const AgentTaskChange&) = default;
    // Hashes the variant as a whole, so this line needs no edit when a case is added.
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

// The hash lines stand outside namespace dovede and after the complete struct. There is one for
// each case, and the last covers the change itself.
DOVEDE_STD_HASH(dovede::AgentTaskChange::ProviderReported);
DOVEDE_STD_HASH(dovede::AgentTaskChange::SessionReported);
DOVEDE_STD_HASH(dovede::AgentTaskChange::CoordinationUpdated);
DOVEDE_STD_HASH(dovede::AgentTaskChange::Enrolled);
DOVEDE_STD_HASH(dovede::AgentTaskChange::AttemptStarted);
DOVEDE_STD_HASH(dovede::AgentTaskChange::AttemptFinished);
DOVEDE_STD_HASH(dovede::AgentTaskChange::ActivityChanged);
DOVEDE_STD_HASH(dovede::AgentTaskChange::PlanReplaced);
DOVEDE_STD_HASH(dovede::AgentTaskChange::CheckpointUpdated);
DOVEDE_STD_HASH(dovede::AgentTaskChange::ProgressReported);
DOVEDE_STD_HASH(dovede::AgentTaskChange::OutputRecorded);
DOVEDE_STD_HASH(dovede::AgentTaskChange::OutputRemoved);
DOVEDE_STD_HASH(dovede::AgentTaskChange::CompletionChanged);
DOVEDE_STD_HASH(dovede::AgentTaskChange);
