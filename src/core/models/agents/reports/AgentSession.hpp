#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The chat (and the sub-agent inside it) from which an agent reports on a task.
// `namespace_` is the field "namespace" (a C++ keyword): the namespace that qualifies
// `conversationID`.
struct AgentSession {
    std::string id;       // UUID text
    std::string ownerID;  // UUID text
    std::string namespace_;
    std::string conversationID;
    std::optional<std::string> subagentID;
    std::optional<std::string> subagentName;
    std::optional<std::string> chatTitle;
    std::optional<std::string> environment;
    Instant reportedAt;
    static constexpr auto members = std::tuple{
        &AgentSession::id, &AgentSession::ownerID, &AgentSession::namespace_, &AgentSession::conversationID,
        &AgentSession::subagentID, &AgentSession::subagentName, &AgentSession::chatTitle, &AgentSession::environment,
        &AgentSession::reportedAt};

    // Nothing when every rule holds; otherwise `invalidValue` with the label of the first
    // broken rule ("session", "sessionText", "subagent", "sessionSize").
    AgentTaskValidation validated() const;

    // The display form of `environment`: parenthesised groups (innermost first, with the
    // white space before them) and stray parentheses removed, white space runs made one
    // space, trimmed; none when nothing is left.
    std::optional<std::string> environmentLabel() const;

    friend bool operator==(const AgentSession&, const AgentSession&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentSession);
