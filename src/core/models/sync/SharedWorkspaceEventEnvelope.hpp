#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One event as the workspace server records it: the event itself with its place in the
// project's server log, the server's workspace and project, the account or agent that
// caused it, its batch and the contract it was written under. Stored and written back as
// it came: nothing here is checked against the payload (the replay checks do that).
struct SharedWorkspaceEventEnvelope {
    // Present on the envelopes the server writes together as one batch: the batch, the
    // envelope's position in it from 0, and the number of envelopes in it.
    std::optional<std::string> batchID;
    std::optional<std::int64_t> batchOrdinal;
    std::optional<std::int64_t> batchCount;
    // The connected agent that caused the event, when an agent did.
    std::optional<UUID> actorAgentID;
    // Kept and written back unchanged; no meaning is attached to it here.
    std::int64_t schemaVersion = 0;
    // The event's position in the project's server log.
    std::int64_t serverSequence = 0;
    WorkspaceEventID eventID;
    WorkspaceCommandID commandID;
    UUID workspaceID;
    UUID projectID;
    // The account that caused the event, when a user did.
    std::optional<UUID> actorUserID;
    // The server's name of the payload's kind, as the server wrote it.
    std::string eventType;
    Instant occurredAt;
    WorkspaceEvent payload;
    std::optional<std::string> producerContract;

    SharedWorkspaceEventEnvelope(std::int64_t schemaVersion, std::int64_t serverSequence, WorkspaceEventID eventID,
                                 WorkspaceCommandID commandID, UUID workspaceID, UUID projectID,
                                 std::optional<UUID> actorUserID, std::string eventType, Instant occurredAt,
                                 WorkspaceEvent payload, std::optional<std::string> batchID = std::nullopt,
                                 std::optional<std::int64_t> batchOrdinal = std::nullopt,
                                 std::optional<std::int64_t> batchCount = std::nullopt,
                                 std::optional<UUID> actorAgentID = std::nullopt,
                                 std::optional<std::string> producerContract = std::nullopt)
        : batchID(std::move(batchID)),
          batchOrdinal(batchOrdinal),
          batchCount(batchCount),
          actorAgentID(actorAgentID),
          schemaVersion(schemaVersion),
          serverSequence(serverSequence),
          eventID(std::move(eventID)),
          commandID(std::move(commandID)),
          workspaceID(workspaceID),
          projectID(projectID),
          actorUserID(actorUserID),
          eventType(std::move(eventType)),
          occurredAt(occurredAt),
          payload(std::move(payload)),
          producerContract(std::move(producerContract)) {}

    friend bool operator==(const SharedWorkspaceEventEnvelope&, const SharedWorkspaceEventEnvelope&) = default;
};

}  // namespace dovede
