/*
 * Keeps the done window as text under one user defaults key; loading gives no value when nothing
 * is stored, which differs from a stored choice.
 */
#include "core/stores/agents/UserDefaultsAgentDoneWindowStore.hpp"

namespace dovede {

std::optional<AgentDoneWindow> UserDefaultsAgentDoneWindowStore::loadAgentDoneWindow() const {
    const auto stored = defaults_->string(key);
    if (!stored) return std::nullopt;
    return agent_done_window::fromStored(std::string_view(*stored));
}

void UserDefaultsAgentDoneWindowStore::saveAgentDoneWindow(AgentDoneWindow window) {
    defaults_->setString(key, std::string(rawValue(window)));
}

}  // namespace dovede
