#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The outside agent that enrolled a task or started its latest attempt, as it reported
// itself. Nothing is tested here; the fold and the work-state validation test the texts.
struct AgentExecutor {
    std::string id;
    std::string label;
    std::optional<std::string> provider;

    static constexpr auto members = std::tuple{&AgentExecutor::id, &AgentExecutor::label, &AgentExecutor::provider};

    // The agent kind: no provider is `unknown`, exactly "codex" or "claude" their kinds,
    // any other text (case counts) `other`.
    AgentProvider providerKind() const;
    // "Codex" or "Claude" for those providers, otherwise the reported label unchanged.
    std::string ownerName() const;

    friend bool operator==(const AgentExecutor&, const AgentExecutor&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentExecutor);
