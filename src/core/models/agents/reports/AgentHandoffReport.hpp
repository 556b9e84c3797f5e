#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What an agent leaves for whoever continues its work: where the work lies and what is
// left to do. Every field is optional; the texts are kept as reported and never parsed
// (a `prURL` is only text here).
struct AgentHandoffReport {
    std::optional<std::string> branch;
    std::optional<std::string> headSHA;
    std::optional<std::string> worktree;
    std::optional<std::string> prURL;
    std::optional<std::vector<std::string>> nextSteps;
    std::optional<std::string> notes;
    static constexpr auto members = std::tuple{
        &AgentHandoffReport::branch, &AgentHandoffReport::headSHA, &AgentHandoffReport::worktree,
        &AgentHandoffReport::prURL, &AgentHandoffReport::nextSteps, &AgentHandoffReport::notes};

    // Whether the report says nothing: only presence counts, so an empty branch text is
    // something, while an empty list of next steps is nothing.
    bool isEmpty() const {
        return !branch && !headSHA && !worktree && !prURL && !notes && (!nextSteps || nextSteps->empty());
    }

    friend bool operator==(const AgentHandoffReport&, const AgentHandoffReport&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentHandoffReport);
