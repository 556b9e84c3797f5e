#include "core/models/agents/reports/AgentExecutor.hpp"

namespace dovede {

AgentProvider AgentExecutor::providerKind() const {
    if (!provider) return AgentProvider::unknown;
    if (*provider == "codex") return AgentProvider::codex;
    if (*provider == "claude") return AgentProvider::claude;
    return AgentProvider::other;
}

std::string AgentExecutor::ownerName() const {
    if (provider == "codex") return "Codex";
    if (provider == "claude") return "Claude";
    return label;
}

}  // namespace dovede
