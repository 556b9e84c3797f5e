#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "core/models/connections/AgentConnection.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::testing {

// A UUID whose last group is the number, so that test identifiers order as their numbers.
inline UUID numberedUUID(int number) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", number);
    return *UUID::parse(text);
}

// A connection of the kind and status on the project, created `createdAt` seconds after
// the reference date.
inline AgentConnection agentConnection(int id, AgentConnectionClientKind kind, AgentConnectionStatus status,
                                       UUID projectID, double createdAt = 0,
                                       std::optional<std::string> projectName = std::nullopt) {
    AgentConnection connection;
    connection.id = numberedUUID(id);
    connection.clientKind = kind;
    connection.label = "Connection " + std::to_string(id);
    connection.workspaceID = numberedUUID(9000);
    connection.projectID = projectID;
    connection.projectName = std::move(projectName);
    connection.status = status;
    connection.createdAt = Instant::fromReferenceSeconds(800'000'000 + createdAt);
    connection.mcpURL = "https://mcp.example.test/p";
    return connection;
}

}  // namespace dovede::testing
