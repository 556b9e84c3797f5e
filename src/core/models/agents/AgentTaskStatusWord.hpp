#pragma once

#include <optional>
#include <string_view>

namespace dovede {

// A task's status as the agent operations read it back from the server.
enum class AgentTaskStatusWord { backlog, inProgress, done };

// "backlog", "in_progress" or "done"; any other word is no status.
inline std::optional<AgentTaskStatusWord> agentTaskStatusWord(std::string_view text) {
    if (text == "backlog") return AgentTaskStatusWord::backlog;
    if (text == "in_progress") return AgentTaskStatusWord::inProgress;
    if (text == "done") return AgentTaskStatusWord::done;
    return std::nullopt;
}

}  // namespace dovede
