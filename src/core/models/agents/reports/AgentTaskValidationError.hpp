#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace dovede {

// The one error of the agent task state model. `invalidValue` carries a fixed camel-case
// label naming the rule that failed ("executorID", "timeRegression"); the other cases
// carry nothing. There is no sentence here: screens word agent failures themselves.
struct AgentTaskValidationError {
    struct InvalidValue {
        std::string label;
        friend bool operator==(const InvalidValue&, const InvalidValue&) = default;
    };
    struct AlreadyEnrolled {
        friend bool operator==(const AlreadyEnrolled&, const AlreadyEnrolled&) = default;
    };
    struct NotEnrolled {
        friend bool operator==(const NotEnrolled&, const NotEnrolled&) = default;
    };
    struct AttemptAlreadyRunning {
        friend bool operator==(const AttemptAlreadyRunning&, const AttemptAlreadyRunning&) = default;
    };
    struct NoRunningAttempt {
        friend bool operator==(const NoRunningAttempt&, const NoRunningAttempt&) = default;
    };
    struct StaleAttempt {
        friend bool operator==(const StaleAttempt&, const StaleAttempt&) = default;
    };
    struct UnknownCheckpoint {
        friend bool operator==(const UnknownCheckpoint&, const UnknownCheckpoint&) = default;
    };
    struct UnknownOutput {
        friend bool operator==(const UnknownOutput&, const UnknownOutput&) = default;
    };

    using Case = std::variant<InvalidValue, AlreadyEnrolled, NotEnrolled, AttemptAlreadyRunning, NoRunningAttempt,
                              StaleAttempt, UnknownCheckpoint, UnknownOutput>;
    Case value;

    static AgentTaskValidationError invalidValue(std::string label) { return {InvalidValue{std::move(label)}}; }
    static AgentTaskValidationError alreadyEnrolled() { return {AlreadyEnrolled{}}; }
    static AgentTaskValidationError notEnrolled() { return {NotEnrolled{}}; }
    static AgentTaskValidationError attemptAlreadyRunning() { return {AttemptAlreadyRunning{}}; }
    static AgentTaskValidationError noRunningAttempt() { return {NoRunningAttempt{}}; }
    static AgentTaskValidationError staleAttempt() { return {StaleAttempt{}}; }
    static AgentTaskValidationError unknownCheckpoint() { return {UnknownCheckpoint{}}; }
    static AgentTaskValidationError unknownOutput() { return {UnknownOutput{}}; }

    // The label of an `invalidValue`, or null for the other cases.
    const std::string* label() const {
        const auto* invalid = std::get_if<InvalidValue>(&value);
        return invalid ? &invalid->label : nullptr;
    }

    // The case's name, with the label of an `invalidValue` after a colon
    // ("invalidValue:executorID"); for logs and test messages.
    std::string description() const;

    friend bool operator==(const AgentTaskValidationError&, const AgentTaskValidationError&) = default;
};

// What a rule of the model answers: nothing when the value passes, else the first failure.
using AgentTaskValidation = std::expected<void, AgentTaskValidationError>;

namespace agentTaskValidation {

// A broken rule: `invalidValue` with the label of its limit.
inline AgentTaskValidation fail(const char* label) {
    return std::unexpected(AgentTaskValidationError::invalidValue(label));
}

}  // namespace agentTaskValidation

}  // namespace dovede
