#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The wording of reopening a finished agent task.
namespace dovede::AgentReopenCopy {

// The most Unicode scalars of the owner's note a reopen carries.
inline constexpr std::int64_t noteLimit = 2000;

// What the confirmation says reopening does, naming the agent (and its label when the
// two differ).
inline std::string body(std::string_view agent, std::string_view label) {
    std::string named(agent);
    if (agent != label) named += " (" + std::string(label) + ")";
    return "It moves back to In Progress, still held by " + named +
           ". Only that agent can start it again. It sees your note the next time it reads the task; Dovede "
           "can\u2019t message the chat.";
}

}  // namespace dovede::AgentReopenCopy
