#include "core/models/agents/reports/AgentExecutor.hpp"

namespace dovede {

AgentProvider AgentExecutor::providerKind() const {
    if (!provider) return AgentProvider::unknown;
    // Compared as views, so that the lengths are compared before any character.
    const std::string_view text = *provider;
    if (text == std::string_view("codex")) return AgentProvider::codex;
    if (text == std::string_view("claude")) return AgentProvider::claude;
    return AgentProvider::other;
}

std::string AgentExecutor::ownerName() const {
    if (provider == "codex") return "Codex";
    if (provider == "claude") return "Claude";
    return label;
}

}  // namespace dovede
