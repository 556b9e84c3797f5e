#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentConnectionAction.hpp"
#include "core/models/connections/AgentConnectionActionEffect.hpp"
#include "core/models/connections/AgentConnectionCopyButton.hpp"
#include "core/models/connections/AgentConnectionDetail.hpp"
#include "core/models/connections/AgentConnectionsPaneState.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"
#include "core/support/identity/Uuid.hpp"

// The rules behind the Connections pane: order, selection, focus, the pane's state, its
// texts, the selected connection's detail and what its buttons do. `locale` is an ICU
// locale name; project names are ordered by that locale's collator, ignoring case.
namespace dovede::AgentConnectionsListPresentation {

// How long the copy button shows its copied state, in seconds.
inline constexpr double copiedSeconds = 3;

// Live connections first, then by app (Claude, ChatGPT, Codex, other), project name,
// newest creation, and identifier.
std::vector<AgentConnection> ordered(std::vector<AgentConnection> connections, std::string_view locale);
// The project's connections in pane order; none without a project.
std::vector<AgentConnection> scoped(const std::vector<AgentConnection>& connections,
                                    const std::optional<UUID>& projectID, std::string_view locale);
std::optional<AgentConnection> firstConnection(const UUID& projectID, const std::vector<AgentConnection>& connections,
                                               std::string_view locale);

// Keeps the selection while it is listed, else the first connection.
std::optional<UUID> selection(const std::optional<UUID>& keeping, const std::vector<AgentConnection>& ordered);
// After a disconnect: the nearest live neighbour (following ones first), else the
// disconnected one while it is still listed, else the first.
std::optional<UUID> selectionAfterDisconnecting(const UUID& disconnected,
                                                const std::vector<AgentConnection>& orderedBefore,
                                                const std::vector<AgentConnection>& orderedAfter);

struct FocusDecision {
    std::optional<UUID> select;
    // The pending focus is used up.
    bool consume = false;
    friend bool operator==(const FocusDecision&, const FocusDecision&) = default;
};
// A focus on a project selects its first connection; without one it is dropped only once a
// fresh list has settled, so a later answer can still satisfy it.
FocusDecision focusDecision(const std::optional<UUID>& focus, const std::vector<AgentConnection>& connections,
                            const AvailabilityLoadState& loadState, bool listIsFresh, std::string_view locale);

AgentConnectionsPaneState paneState(bool hasOpenProject, const AvailabilityLoadState& loadState);
std::optional<std::string> heading(const std::optional<std::string>& openProjectName);
bool canDisconnect(const std::optional<AgentConnection>& connection, bool isSignedIn);
std::string disconnectTitle(const std::optional<AgentConnection>& connection);
// "Reports to “<project>”", the selected connection's project below its app.
std::string reportsTo(std::string_view projectName);
AgentConnectionActionEffect effect(AgentConnectionAction action, const AgentConnection& connection);
// Codex connections copy the setup prompt, the others the project's Dovede URL; a project
// that is not on this computer cannot be copied from.
AgentConnectionCopyButton copyButton(const AgentConnection& connection, bool isBoundHere, bool isSignedIn,
                                     bool isCopied);
AgentConnectionDetail detail(const AgentConnection& connection, Instant now, std::string_view locale,
                             const TimeZone& timeZone);
std::string status(const AgentConnection& connection);
AgentConnectionDetail::Tone tone(AgentConnectionStatus status);
// One sentence of what the permissions allow ("Read, create and report on tasks").
std::string capabilities(const std::vector<std::string>& scopes);
// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items);

}  // namespace dovede::AgentConnectionsListPresentation
