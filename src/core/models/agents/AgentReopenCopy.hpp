#pragma once

#include <cstdint>
#include <array>
#include <string>
#include <string_view>

#include "core/models/agents/tasks/AgentReopenRequest.hpp"

// The wording of reopening a finished agent task: the control and each outcome.
namespace dovede::AgentReopenCopy {

// The most Unicode scalars of the owner's note a reopen carries.
inline constexpr std::int64_t noteLimit = static_cast<std::int64_t>(AgentReopenRequest::noteLimit);

inline constexpr std::string_view button = "Reopen\u2026";
inline constexpr std::string_view title = "Reopen this task?";
inline constexpr std::string_view field = "What still needs doing? (optional)";
inline constexpr std::string_view confirm = "Reopen";

inline constexpr std::string_view reopened = "Reopened. The task shows in In Progress after the next update.";
inline constexpr std::string_view noLongerDone = "This task is no longer done.";
inline constexpr std::string_view unconfirmed =
    "Dovede couldn\u2019t confirm the reopen. Check the task after the next update before you try again.";
inline constexpr std::string_view signedOut = "Sign in to Dovede to reopen a task.";
inline constexpr std::string_view network = "Can\u2019t reach Dovede right now. Nothing changed \u2014 try again.";
inline constexpr std::string_view noAccess = "You no longer have access to this task.";
inline constexpr std::string_view agentsOff = "Agent reporting is off for this project.";
inline constexpr std::string_view updateRequired = "Update Dovede to reopen tasks.";
inline constexpr std::string_view serverTooOld =
    "This Dovede server can\u2019t take a note yet. Reopen without one, or try again later.";
inline constexpr std::string_view other = "Dovede couldn\u2019t reopen this task. Nothing changed \u2014 try again.";
// One sentence per failure kind, in the order of `AgentOperationFailure`.
inline constexpr std::array<std::string_view, 7> failures = {signedOut,      network,      noAccess, agentsOff,
                                                             updateRequired, serverTooOld, other};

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
