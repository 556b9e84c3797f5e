#pragma once

#include <string>
#include <variant>

namespace dovede {

// What answering an agent's request from the board does: open a heads-up row, or
// nothing, with the sentence that says why.
struct AgentAttentionAction {
    struct HeadsUp {
        std::string rowID;
        friend bool operator==(const HeadsUp&, const HeadsUp&) = default;
    };
    struct Unavailable {
        std::string reason;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };

    std::variant<HeadsUp, Unavailable> value;

    static AgentAttentionAction headsUp(std::string rowID) { return {HeadsUp{std::move(rowID)}}; }
    static AgentAttentionAction unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }

    friend bool operator==(const AgentAttentionAction&, const AgentAttentionAction&) = default;
};

}  // namespace dovede
