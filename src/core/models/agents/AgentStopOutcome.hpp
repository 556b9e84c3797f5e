#pragma once

#include <string_view>
#include <variant>

#include "core/models/agents/AgentOperationFailure.hpp"

namespace dovede {

// How one stop of an agent's attempt ended. The board learns the task's new state from the
// project's events, never from here.
struct AgentStopOutcome {
    struct Failed {
        AgentOperationFailure failure = AgentOperationFailure::other;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // The server accepted the stop.
    struct Stopped {
        friend bool operator==(const Stopped&, const Stopped&) = default;
    };
    // No attempt was running any more, or the server said the attempt had ended.
    struct AlreadyEnded {
        friend bool operator==(const AlreadyEnded&, const AlreadyEnded&) = default;
    };
    // Another attempt runs than the one the owner saw.
    struct AnotherAttempt {
        friend bool operator==(const AnotherAttempt&, const AnotherAttempt&) = default;
    };
    // A stop was sent, but no answer settled whether it took effect.
    struct Unconfirmed {
        friend bool operator==(const Unconfirmed&, const Unconfirmed&) = default;
    };
    std::variant<Failed, Stopped, AlreadyEnded, AnotherAttempt, Unconfirmed> value;

    static AgentStopOutcome failed(AgentOperationFailure failure) { return {Failed{failure}}; }
    static AgentStopOutcome stopped() { return {Stopped{}}; }
    static AgentStopOutcome alreadyEnded() { return {AlreadyEnded{}}; }
    static AgentStopOutcome anotherAttempt() { return {AnotherAttempt{}}; }
    static AgentStopOutcome unconfirmed() { return {Unconfirmed{}}; }

    // The sentence shown and announced for the outcome.
    std::string_view message() const;
    // The server's task may differ from the board's: the project's events must be read.
    bool syncsBoard() const { return !std::holds_alternative<Failed>(value); }
    bool isProblem() const {
        return std::holds_alternative<Failed>(value) || std::holds_alternative<Unconfirmed>(value);
    }

    friend bool operator==(const AgentStopOutcome&, const AgentStopOutcome&) = default;
};

}  // namespace dovede
