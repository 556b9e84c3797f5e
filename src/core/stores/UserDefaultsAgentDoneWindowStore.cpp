#include "core/stores/UserDefaultsAgentDoneWindowStore.hpp"

namespace dovede {

std::optional<AgentDoneWindow> UserDefaultsAgentDoneWindowStore::loadAgentDoneWindow() const {
    const auto stored = defaults_->string(key);
    if (!stored) return std::nullopt;
    if (*stored == "48h") return AgentDoneWindow::twoDays;
    if (*stored == "7d") return AgentDoneWindow::week;
    return AgentDoneWindow::day;
}

void UserDefaultsAgentDoneWindowStore::saveAgentDoneWindow(AgentDoneWindow window) {
    switch (window) {
        case AgentDoneWindow::day: defaults_->setString(key, "24h"); return;
        case AgentDoneWindow::twoDays: defaults_->setString(key, "48h"); return;
        case AgentDoneWindow::week: defaults_->setString(key, "7d"); return;
    }
}

}  // namespace dovede
