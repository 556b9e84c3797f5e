#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConsent.hpp"
#include "core/models/connections/AgentConsentCallback.hpp"
#include "core/support/time/Instant.hpp"

// The rules of the consent review: permission titles, the locked permission, the agent's
// default and sent names, when approving is possible and when the request has expired.
namespace dovede::AgentConsentReview {

// Always granted; the review shows it on and unchangeable.
inline constexpr std::string_view requiredScope = "dovede.read";
// The agent name's length in Unicode scalars, trimmed.
inline constexpr std::size_t agentNameMinimum = 1;
inline constexpr std::size_t agentNameMaximum = 255;

std::string scopeTitle(std::string_view scope);
inline bool isScopeLocked(std::string_view scope) { return scope == requiredScope; }
// "<kind title> on <project name>", the name untrimmed.
std::string defaultAgentName(AgentConnectionClientKind kind, std::string_view projectName);
std::string agentName(std::string_view typed);
// The name the review's field starts with: the default name of the request's kind, or, for an
// app of a kind we do not know, the name it registered under followed by " on <project name>".
std::string prefilledAgentName(const AgentConsent& consent);
// With a reconnect for the kind the existing agent keeps its default name, whatever was
// typed; otherwise the typed name, trimmed.
std::string sentAgentName(std::string_view typed, AgentConnectionClientKind kind, const AgentConsent& consent);
bool canApprove(std::string_view typedName, const std::set<std::string>& scopes, bool isWorking);
inline bool isExpired(const AgentConsent& consent, Instant now) { return consent.expiresAt <= now; }
// The address to send the browser back to: the callback's safe, unexpired URL, and only
// when it leads to the host the review showed as "Returns to:" (letter case and IPv6
// brackets aside). Anything else is none, and the review says the link is invalid: the
// user approved a return to that host, not to wherever the answer points.
std::optional<std::string> returnURL(const AgentConsentCallback& callback, std::string_view shownHost, Instant now);

}  // namespace dovede::AgentConsentReview

// Every text of the consent review.
namespace dovede::AgentConsentCopy {

inline constexpr std::string_view title = "Connect an app to Dovede";
inline constexpr std::string_view loading = "Loading the connection request\u2026";
inline constexpr std::string_view nameWarning =
    "The requesting app supplies its name. Only approve a connection you started.";
inline constexpr std::string_view appPickerLabel = "App";
inline constexpr std::string_view agentNameLabel = "New agent name";
inline constexpr std::string_view separateAgent =
    "This creates a separate agent. To reconnect an existing agent, use the browser option.";
inline constexpr std::string_view permissionsHeading = "Permissions";
inline constexpr std::string_view disconnectHint = "You can disconnect this app in Settings \u2192 Connections.";
inline constexpr std::string_view declineButton = "Decline";
inline constexpr std::string_view approveButton = "Approve connection";
inline constexpr std::string_view savedAndOpened =
    "Your decision was saved and the return link was opened. Switch back to the requesting app to check the "
    "connection.";
inline constexpr std::string_view saved = "Your decision was saved. Return to the requesting app.";
inline constexpr std::string_view returnButton = "Return to requesting app";
inline constexpr std::string_view closeButton = "Close";
inline constexpr std::string_view tryAgainButton = "Try again";
inline constexpr std::string_view loadInterrupted =
    "The account or request changed. Close this sheet and reopen the connection from your browser.";
inline constexpr std::string_view expired = "This request expired. Start connecting again from the requesting app.";
inline constexpr std::string_view decisionInterrupted =
    "The account or request changed. Return to the requesting app to check its connection before trying again.";
inline constexpr std::string_view callbackInvalid =
    "The return link expired or is invalid. Start connecting again from the requesting app.";
inline constexpr std::string_view browserFailed =
    "Could not open your browser. Try returning again before this link expires.";

std::string signedInAs(std::string_view email);
std::string project(std::string_view name);
std::string returnsTo(std::string_view host);
std::string reconnects(const AgentConsent::Reconnect& reconnect);
std::string persistence(std::int64_t inactivityDays);

}  // namespace dovede::AgentConsentCopy
