#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/stores/agents/AgentDoneWindowStoring.hpp"
#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede {

// The done window kept in the user defaults under "dovede.agentDoneWindow" as "24h",
// "48h" or "7d"; a stored text it does not know reads as "24h".
class UserDefaultsAgentDoneWindowStore final : public AgentDoneWindowStoring {
public:
    static constexpr std::string_view key = agent_done_window::defaultsKey;

    explicit UserDefaultsAgentDoneWindowStore(std::shared_ptr<UserDefaultsStoring> defaults)
        : defaults_(std::move(defaults)) {}

    std::optional<AgentDoneWindow> loadAgentDoneWindow() const override;
    void saveAgentDoneWindow(AgentDoneWindow window) override;

private:
    std::shared_ptr<UserDefaultsStoring> defaults_;
};

}  // namespace dovede
