#pragma once

#include <cstdint>
#include <string>

#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/models/connections/AgentSheetOutcome.hpp"

namespace dovede {

// How creating a project for agents ended.
struct AgentProjectCreation {
    enum class Kind : std::uint8_t {
        // Not created; the sentence says why.
        notCreated,
        // Created and opened, but reporting could not be turned on; the sentence says why.
        createdWithoutReporting,
        // Created and opened with reporting on.
        created,
    };

    Kind kind = Kind::created;
    std::string sentence;

    static AgentProjectCreation notCreated(std::string sentence) { return {Kind::notCreated, std::move(sentence)}; }
    static AgentProjectCreation createdWithoutReporting(std::string sentence) {
        return {Kind::createdWithoutReporting, std::move(sentence)};
    }
    static AgentProjectCreation created() { return {Kind::created, {}}; }

    bool madeProject() const { return kind != Kind::notCreated; }

    // What the connect sheet does next: start over whenever a project was made.
    AgentSheetOutcome connectSheetOutcome(std::string_view projectName) const {
        switch (kind) {
        case Kind::notCreated: return AgentSheetOutcome{sentence, false};
        case Kind::createdWithoutReporting:
            return AgentSheetOutcome{AgentConnectionsCopy::createdHereWithoutReporting(projectName, sentence), true};
        case Kind::created: break;
        }
        return AgentSheetOutcome{std::nullopt, true};
    }

    friend bool operator==(const AgentProjectCreation&, const AgentProjectCreation&) = default;
};

}  // namespace dovede
