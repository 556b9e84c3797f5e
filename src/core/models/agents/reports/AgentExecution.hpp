#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "core/models/agents/reports/AgentAttemptOutcome.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// Where a task's latest attempt stands: none yet, one running, or the last one finished.
// A finished attempt keeps the id, number and opening time of the running one it ends.
struct AgentExecution {
    struct NotStarted {
        friend bool operator==(const NotStarted&, const NotStarted&) = default;
        std::size_t hashValue() const { return 0; }
    };
    struct Running {
        std::string id;
        std::int64_t number = 0;
        Instant openedAt;
        static constexpr auto members = std::tuple{&Running::id, &Running::number, &Running::openedAt};
        friend bool operator==(const Running&, const Running&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct Finished {
        std::string id;
        std::int64_t number = 0;
        Instant openedAt;
        Instant endedAt;
        AgentAttemptOutcome outcome = AgentAttemptOutcome::succeeded;
        std::optional<std::string> summary;
        static constexpr auto members = std::tuple{
            &Finished::id, &Finished::number, &Finished::openedAt, &Finished::endedAt, &Finished::outcome,
            &Finished::summary};
        friend bool operator==(const Finished&, const Finished&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };

    using Value = std::variant<NotStarted, Running, Finished>;
    Value value;

    static AgentExecution notStarted() { return {NotStarted{}}; }
    static AgentExecution running(std::string id, std::int64_t number, Instant openedAt) {
        return {Running{std::move(id), number, openedAt}};
    }
    static AgentExecution finished(std::string id, std::int64_t number, Instant openedAt, Instant endedAt,
                                   AgentAttemptOutcome outcome, std::optional<std::string> summary) {
        return {Finished{std::move(id), number, openedAt, endedAt, outcome, std::move(summary)}};
    }

    bool isRunning() const { return std::holds_alternative<Running>(value); }
    // The attempt's id; absent before the first attempt.
    std::optional<std::string> attemptID() const;
    // The attempt's number; 0 before the first attempt.
    std::int64_t attemptNumber() const;
    // The closing summary of a finished attempt.
    std::optional<std::string> finishSummary() const;

    friend bool operator==(const AgentExecution&, const AgentExecution&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentExecution::NotStarted);
DOVEDE_STD_HASH(dovede::AgentExecution::Running);
DOVEDE_STD_HASH(dovede::AgentExecution::Finished);
DOVEDE_STD_HASH(dovede::AgentExecution);
