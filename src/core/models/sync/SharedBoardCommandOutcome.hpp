#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/commands/RuleRefusalCode.hpp"

namespace dovede {

// How one board command sent through the sync session ended.
struct SharedBoardCommandOutcome {
    // Refused on this side: by a permission rule, by the shared write path without a
    // refusal noted from the server, or a clear judged refused.
    struct Refused {
        std::string message;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    // The server refused the command; no code when it found the command invalid rather
    // than breaking a named rule.
    struct RefusedByServer {
        std::optional<RuleRefusalCode> code;
        std::string message;
        friend bool operator==(const RefusedByServer&, const RefusedByServer&) = default;
    };
    // The write did not land, or a clear was not confirmed.
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // The command landed and its events were applied.
    struct Applied {
        friend bool operator==(const Applied&, const Applied&) = default;
    };

    std::variant<Refused, RefusedByServer, Failed, Applied> value;

    static SharedBoardCommandOutcome refused(std::string message) { return {Refused{std::move(message)}}; }
    static SharedBoardCommandOutcome refusedByServer(std::optional<RuleRefusalCode> code, std::string message) {
        return {RefusedByServer{code, std::move(message)}};
    }
    static SharedBoardCommandOutcome failed(std::string message) { return {Failed{std::move(message)}}; }
    static SharedBoardCommandOutcome applied() { return {Applied{}}; }

    friend bool operator==(const SharedBoardCommandOutcome&, const SharedBoardCommandOutcome&) = default;
};

}  // namespace dovede
