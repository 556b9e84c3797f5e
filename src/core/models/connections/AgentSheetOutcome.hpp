#pragma once

#include <optional>
#include <string>

namespace dovede {

// What the connect sheet does after one of its actions: a sentence to show, and whether it
// starts over because the project or its reporting changed.
struct AgentSheetOutcome {
    std::optional<std::string> message;
    bool reload = false;

    // The result of turning reporting on: reload exactly when it succeeded.
    static AgentSheetOutcome turnOn(std::optional<std::string> error) {
        const bool succeeded = !error.has_value();
        return AgentSheetOutcome{std::move(error), succeeded};
    }

    friend bool operator==(const AgentSheetOutcome&, const AgentSheetOutcome&) = default;
};

}  // namespace dovede
