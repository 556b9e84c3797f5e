/*
 * Decides which application text accompanies a provider, and joins the parts for reading aloud.
 */
#include "core/models/agents/AgentChatLineParts.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

std::optional<std::string> AgentChatLineParts::appFor(Style style) const {
    if (style == Style::detail || !app || provider == AgentProvider::other || provider == AgentProvider::unknown) {
        return app;
    }
    const std::string_view word = provider == AgentProvider::codex ? "codex" : "claude";
    const std::string lowered = text::lowercased(*app);
    // The trailing space makes this a whole-word match: for codex, "Codex CLI" is dropped, while
    // "Codexbar" is kept.
    if (lowered == word || lowered.starts_with(std::string(word) + " ")) return std::nullopt;
    return app;
}

std::string AgentChatLineParts::spoken() const {
    std::string text(title(provider));
    if (chat) text += ", " + *chat;
    if (app) text += ", " + *app;
    return text;
}

}  // namespace dovede
