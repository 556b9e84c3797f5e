/*
 * Keeps the user-facing wording of app connections and agent reporting in one place. Fixed
 * sentences are compile-time views of literals, so they stay valid for the whole run and can be
 * passed around without copying. Sentences that carry a project name are built by functions, which
 * pass the name through `IsolatedText` before setting it in curly quotes.
 */
#pragma once

#include <string>
#include <string_view>
#include "core/support/text/IsolatedText.hpp"

namespace dovede::AgentConnectionsCopy {

// Every sentence of the connection and agent-reporting features; `AgentReportingOffText::message`
// gives the reason sentences from here.

inline constexpr std::string_view signInLine = "Sign in to Dovede to manage app connections.";
inline constexpr std::string_view unavailableLine = "App connections aren't available on this server yet.";
inline constexpr std::string_view sharedProjectLine =
    "Open a shared project to connect an app. Connections are per project.";
inline constexpr std::string_view localProjectLine =
    "Connections belong to a shared project. Open one to connect an app.";
inline constexpr std::string_view agentsOffLine = "Turn on agent reporting for this project first.";
inline constexpr std::string_view reportingUnavailableLine = "Agent reporting isn't available on this server yet.";
inline constexpr std::string_view turnOnExplanation =
    "Agent reporting lets AI apps you connect add and update tasks in this project. It's off for this project.";
inline constexpr std::string_view notOwnerLine =
    "Agent reporting is off for this project. Only the project's owner can turn it on.";
// Adjacent literals are joined as they stand, so the space ending each piece keeps the words
// apart.
inline constexpr std::string_view hasHistoryLine =
    "Agent reporting can only be turned on for a new, empty project, and this one already has tasks. Create a "
    "project for agents instead.";
inline constexpr std::string_view yondelBoundLine =
    "This project feeds Yondel, so agent reporting can't be turned on here. Create a project for agents instead.";
// States that turning on is permanent; `useWithAgentsDetail` and `newProjectBody` say so too, so
// the three must change together.
inline constexpr std::string_view turnOnBody =
    "AI apps you connect will be able to report work here. This can't be turned off later, and this project's "
    "activity won't feed Yondel insights.";
inline constexpr std::string_view turnOnButton = "Turn on";
inline constexpr std::string_view createAndTurnOnButton = "Create and turn on";
inline constexpr std::string_view useWithAgentsTitle = "Use with AI agents";
inline constexpr std::string_view useWithAgentsDetail =
    "Turns on agent reporting, so AI apps you connect can report work here. It can't be turned off later.";
inline constexpr std::string_view newProjectBody =
    "Creates a new shared project with agent reporting turned on. AI apps you connect will be able to report work "
    "there. This can't be turned off later, and the project's activity won't feed Yondel insights.";
inline constexpr std::string_view projectAccessLine =
    "You no longer have access to this project. Ask its owner, or pick another project.";
inline constexpr std::string_view networkLine =
    "Can't reach Dovede right now. Your connections are unchanged \u2014 try again.";
inline constexpr std::string_view detail =
    "Let AI apps report the work you ask them to track. Approve once in your browser; access then renews itself.";

// The name is placed between the quotes as given, so an empty name leaves them with nothing
// visible inside.
inline std::string turnOnTitle(std::string_view projectName) {
    return "Turn on agent reporting for \u201C" + IsolatedText::isolated(projectName) + "\u201D?";
}
// `reason` goes in last and unchanged, so it must be a full sentence with its own full stop. With
// `networkLine` the text ends "turned on yet: Can't reach Dovede right now. Your connections are
// unchanged — try again."
inline std::string createdHereWithoutReporting(std::string_view name, std::string_view reason) {
    return "\u201C" + IsolatedText::isolated(name) + "\u201D was created, but agent reporting couldn't be turned on yet: " +
           std::string(reason);
}
// Differs from `createdHereWithoutReporting` by dropping "yet" and adding where to turn reporting
// on. That closing sentence follows `reason` directly, so a reason without a full stop would run
// into it.
inline std::string createdElsewhereWithoutReporting(std::string_view name, std::string_view reason) {
    return "\u201C" + IsolatedText::isolated(name) + "\u201D was created, but agent reporting couldn't be turned on: " +
           std::string(reason) + " You can turn it on from Settings \u2192 Connections.";
}

}  // namespace dovede::AgentConnectionsCopy
