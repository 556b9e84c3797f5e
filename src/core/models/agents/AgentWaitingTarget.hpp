#pragma once

#include <string>
#include <variant>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What an agent that reports waiting waits on: a task the viewer can see, the agent's
// own note, or a task the viewer cannot see (which lends the board no title).
struct AgentWaitingTarget {
    struct Task {
        WorkItemID id;
        std::string title;
        friend bool operator==(const Task&, const Task&) = default;
    };
    struct Note {
        std::string text;
        friend bool operator==(const Note&, const Note&) = default;
    };
    struct HiddenTask {
        friend bool operator==(const HiddenTask&, const HiddenTask&) = default;
    };

    std::variant<Task, Note, HiddenTask> value;

    // "On " and the title, the note itself, or "On another task".
    std::string referent() const {
        if (const auto* task = std::get_if<Task>(&value)) return "On " + task->title;
        if (const auto* note = std::get_if<Note>(&value)) return note->text;
        return "On another task";
    }

    friend bool operator==(const AgentWaitingTarget&, const AgentWaitingTarget&) = default;
};

}  // namespace dovede
