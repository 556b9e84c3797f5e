#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/models/agents/AgentReopenOutcome.hpp"
#include "core/models/agents/AgentTaskStatusWord.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Where one reopen stands: read the task, send the reopen, or finished. At most two reads
// and four sends: a read, a send and one resend with the same command after an uncertain
// answer; after a revision conflict the same again with a new command. The resend reuses
// the command so that a server which already applied the first answers it as a replay.
struct ReopenStep {
    struct Reading {
        // This read follows a revision conflict.
        bool again = false;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    struct Sending {
        UUID command;
        std::string revision;
        // This send follows a re-read after a revision conflict.
        bool second = false;
        // This is the one resend after an uncertain answer.
        bool retried = false;
        friend bool operator==(const Sending&, const Sending&) = default;
    };
    struct Finished {
        AgentReopenOutcome outcome;
        friend bool operator==(const Finished&, const Finished&) = default;
    };
    std::variant<Reading, Sending, Finished> value;

    // What the last effect produced.
    struct Answer {
        struct Task {
            std::optional<AgentTaskStatusWord> status;
            std::string revision;
            friend bool operator==(const Task&, const Task&) = default;
        };
        struct Refused {
            std::int64_t status = 0;
            std::optional<std::string> code;
            friend bool operator==(const Refused&, const Refused&) = default;
        };
        struct Accepted {
            friend bool operator==(const Accepted&, const Accepted&) = default;
        };
        // The request failed in transit.
        struct Transport {
            friend bool operator==(const Transport&, const Transport&) = default;
        };
        // The answer was not a readable HTTP response.
        struct Unreadable {
            friend bool operator==(const Unreadable&, const Unreadable&) = default;
        };
        // Any other failure: the request is taken not to have left.
        struct NotSent {
            friend bool operator==(const NotSent&, const NotSent&) = default;
        };
        std::variant<Task, Refused, Accepted, Transport, Unreadable, NotSent> value;
        friend bool operator==(const Answer&, const Answer&) = default;
    };

    // What the runner must do next.
    struct Effect {
        struct Read {
            friend bool operator==(const Read&, const Read&) = default;
        };
        struct Send {
            UUID command;
            std::string revision;
            friend bool operator==(const Send&, const Send&) = default;
        };
        struct Finish {
            AgentReopenOutcome outcome;
            friend bool operator==(const Finish&, const Finish&) = default;
        };
        std::variant<Read, Send, Finish> value;
        friend bool operator==(const Effect&, const Effect&) = default;
    };

    static ReopenStep start() { return {Reading{false}}; }

    Effect effect() const;
    // The state after `answer`; `fresh` is the command a read leads to, unused otherwise.
    ReopenStep next(const Answer& answer, const UUID& fresh) const;

    friend bool operator==(const ReopenStep&, const ReopenStep&) = default;
};

}  // namespace dovede
