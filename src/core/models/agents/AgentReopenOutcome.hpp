#pragma once

#include <string_view>
#include <variant>

#include "core/models/agents/AgentOperationFailure.hpp"

namespace dovede {

// How one reopen of a finished agent task ended. The board learns the task's new state
// from the project's events, never from here.
struct AgentReopenOutcome {
    struct Failed {
        AgentOperationFailure failure = AgentOperationFailure::other;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // The server accepted the reopen.
    struct Reopened {
        friend bool operator==(const Reopened&, const Reopened&) = default;
    };
    // The task is not done any more.
    struct NoLongerDone {
        friend bool operator==(const NoLongerDone&, const NoLongerDone&) = default;
    };
    // A reopen was sent, but no answer settled whether it took effect.
    struct Unconfirmed {
        friend bool operator==(const Unconfirmed&, const Unconfirmed&) = default;
    };
    std::variant<Failed, Reopened, NoLongerDone, Unconfirmed> value;

    static AgentReopenOutcome failed(AgentOperationFailure failure) { return {Failed{failure}}; }
    static AgentReopenOutcome reopened() { return {Reopened{}}; }
    static AgentReopenOutcome noLongerDone() { return {NoLongerDone{}}; }
    static AgentReopenOutcome unconfirmed() { return {Unconfirmed{}}; }

    std::string_view message() const;
    bool syncsBoard() const { return !std::holds_alternative<Failed>(value); }
    bool isProblem() const {
        return std::holds_alternative<Failed>(value) || std::holds_alternative<Unconfirmed>(value);
    }

    friend bool operator==(const AgentReopenOutcome&, const AgentReopenOutcome&) = default;
};

}  // namespace dovede
