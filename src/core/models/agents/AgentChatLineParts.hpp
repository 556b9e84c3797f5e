#pragma once

#include <optional>
#include <string>

#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/agents/reports/AgentSession.hpp"

namespace dovede {

// What a card's chat line names: the agent's provider, its chat and its application.
struct AgentChatLineParts {
    enum class Style { card, detail };

    AgentProvider provider = AgentProvider::unknown;
    // The chat title as reported, untrimmed.
    std::optional<std::string> chat;
    // The session's environment label.
    std::optional<std::string> app;

    static AgentChatLineParts of(const AgentExecutor& executor, const std::optional<AgentSession>& session) {
        return AgentChatLineParts{executor.providerKind(), session ? session->chatTitle : std::nullopt,
                                  session ? session->environmentLabel() : std::nullopt};
    }

    // The application text a place shows: the card drops one that only repeats a Codex
    // or Claude provider.
    std::optional<std::string> appFor(Style style) const;
    // The provider's title, the chat and the application, joined with ", ".
    std::string spoken() const;

    friend bool operator==(const AgentChatLineParts&, const AgentChatLineParts&) = default;
};

}  // namespace dovede
