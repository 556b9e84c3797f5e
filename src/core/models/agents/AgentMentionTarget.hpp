#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// One task or agent a blocker names, as the board shows it: by title or label when the
// viewer may see it, as "another task" or "another agent" otherwise.
struct AgentMentionTarget {
    struct Task {
        WorkItemID id;
        std::string title;
        // The label of the agent on that task, when one holds it.
        std::optional<std::string> agentLabel;
        friend bool operator==(const Task&, const Task&) = default;
    };
    struct Agent {
        std::string label;
        friend bool operator==(const Agent&, const Agent&) = default;
    };
    struct HiddenTask {
        friend bool operator==(const HiddenTask&, const HiddenTask&) = default;
    };
    struct HiddenAgent {
        friend bool operator==(const HiddenAgent&, const HiddenAgent&) = default;
    };

    std::variant<Task, Agent, HiddenTask, HiddenAgent> value;

    std::string referent() const {
        if (const auto* task = std::get_if<Task>(&value)) {
            return task->agentLabel ? "On " + *task->agentLabel + " \u00b7 " + task->title : "On " + task->title;
        }
        if (const auto* agent = std::get_if<Agent>(&value)) return "On " + agent->label;
        if (std::holds_alternative<HiddenTask>(value)) return "On another task";
        return "On another agent";
    }

    friend bool operator==(const AgentMentionTarget&, const AgentMentionTarget&) = default;
};

}  // namespace dovede
