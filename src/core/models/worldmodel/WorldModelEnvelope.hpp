#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/worldmodel/WorldModelJSONValue.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One exported workspace event: who did what to which subject, when, under which tenant,
// with a small payload of facts. Never carries titles, notes, reasons or attachments.
struct WorldModelEnvelope {
    static constexpr std::string_view sourceAppName = "dovede";
    static constexpr std::string_view mappingVersionName = "dovede.world_model.v1";
    static constexpr std::int64_t currentPayloadSchemaVersion = 1;

    std::string tenantID;
    std::string sourceApp{sourceAppName};
    // The workspace event's id: the ingest answers per event by it and the cursor moves by it.
    std::string sourceEventID;
    std::string actorSourceUserID;
    std::string actorEmail;
    std::optional<std::string> actorDisplayName;
    // "task" or "assumption".
    std::string subjectType;
    std::string subjectID;
    std::string eventType;
    std::int64_t payloadSchemaVersion = currentPayloadSchemaVersion;
    std::string mappingVersion{mappingVersionName};
    Instant occurredAt;
    // Ordered by key, so equal envelopes write equal bytes.
    std::map<std::string, WorldModelJSONValue> payload;

    friend bool operator==(const WorldModelEnvelope&, const WorldModelEnvelope&) = default;
};

}  // namespace dovede
