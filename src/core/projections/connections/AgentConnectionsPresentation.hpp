#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectionAction.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::AgentConnectionsPresentation {

// The kind's title: "Claude", "ChatGPT", "Codex" or "Other apps".
std::string_view title(AgentConnectionClientKind kind);
// The kinds the "Connect an app" menu offers; `other` never is.
inline constexpr AgentConnectionClientKind offered[] = {AgentConnectionClientKind::claude,
                                                        AgentConnectionClientKind::chatgpt,
                                                        AgentConnectionClientKind::codex};

// The follow-up a connection's status asks for.
AgentConnectionAction action(const AgentConnection& connection);

// How long ago `date` was: "just now" (also for a date in the future), "N min ago",
// "N h ago", "yesterday" or "N days ago", in plain digits.
std::string relative(Instant date, Instant now);

// The first connection, in the list's order, of the kind and project, not excluded and not
// disconnected; a disconnected match is passed over.
std::optional<AgentConnection> newConnection(const std::vector<AgentConnection>& connections,
                                             AgentConnectionClientKind kind, const UUID& projectID,
                                             const std::unordered_set<UUID>& excluding);

// The connections of the kind, newest first; equal creation times keep the list's order.
std::vector<AgentConnection> connections(const std::vector<AgentConnection>& connections,
                                         AgentConnectionClientKind kind);

// One line about a list: reconnections needed first, else how many are live.
std::string summary(const std::vector<AgentConnection>& connections);

// One line about a connection's status.
std::string statusLine(const AgentConnection& connection, Instant now);

}  // namespace dovede::AgentConnectionsPresentation
