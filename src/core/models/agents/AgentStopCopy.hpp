/*
 * Holds the fixed sentences for stopping an attempt as compile-time string views, plus one
 * function that builds a title around an agent's name. The views point at string literals, so they
 * stay valid for the whole run and can be passed on without copying. The failure sentences are
 * also gathered in an array read by position, so reordering or extending the failure enum needs
 * the same change here.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

// The wording of stopping an agent's stale attempt: the control and each outcome.
namespace dovede::AgentStopCopy {

inline constexpr std::string_view row = "Stop this attempt so another agent can pick the task up.";
inline constexpr std::string_view button = "Stop this attempt\u2026";
// Adjacent literals join into one string, so the space ending the first keeps the sentences apart.
inline constexpr std::string_view body =
    "Dovede can\u2019t stop the agent. This only marks the attempt stopped, so another agent can pick the task up. "
    "Its plan and progress stay.";
inline constexpr std::string_view confirm = "Stop attempt";

// Speaks of the next update because the board learns the new state from the project's events, not
// from the stop's outcome.
inline constexpr std::string_view stopped = "Stopped. The task shows Available after the next update.";
inline constexpr std::string_view alreadyEnded = "This attempt has already ended, so there was nothing to stop.";
inline constexpr std::string_view anotherAttempt =
    "Another attempt started since you looked, so nothing was stopped. Check the task before you stop it.";
// Unlike the network sentence, this cannot say that nothing changed, as the stop may have taken
// effect.
inline constexpr std::string_view unconfirmed =
    "Dovede couldn\u2019t confirm the stop. Check the task after the next update before you try again.";
inline constexpr std::string_view signedOut = "Sign in to Dovede to stop an attempt.";
inline constexpr std::string_view network = "Can\u2019t reach Dovede right now. Nothing changed \u2014 try again.";
inline constexpr std::string_view noAccess = "You no longer have access to this task.";
inline constexpr std::string_view agentsOff = "Agent reporting is off for this project.";
inline constexpr std::string_view updateRequired = "Update Dovede to stop attempts.";
inline constexpr std::string_view serverTooOld = "This Dovede server can\u2019t stop attempts yet.";
inline constexpr std::string_view other = "Dovede couldn\u2019t stop this attempt. Nothing changed \u2014 try again.";
// One sentence per failure kind, in the order of `AgentOperationFailure`.
inline constexpr std::array<std::string_view, 7> failures = {signedOut,      network,      noAccess, agentsOff,
                                                             updateRequired, serverTooOld, other};

// The confirmation's title, with the agent's name as the board shows it, untrimmed.
inline std::string title(std::string_view agent) { return "Stop " + std::string(agent) + "\u2019s attempt?"; }

}  // namespace dovede::AgentStopCopy
