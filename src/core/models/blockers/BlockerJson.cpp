/*
 * Maps a blocker to and from JSON through one field table, shared by the encoder and both
 * decoders.
 */
#include "core/models/blockers/BlockerJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentMentionJson.hpp"

namespace dovede::json {

namespace {
// Keys follow the order of `Blocker::members`. Title and snippet are plain strings that cannot
// express absence, unlike the optional fields.
constexpr auto blockerFields = fieldsOf<Blocker>(
    "kind",
    "reason",
    "ownerID",
    "waitingSince",
    keyOrEmpty("title"),
    keyOrEmpty("snippet"),
    "episodeID",
    "episodeOpenedAt",
    "lifecycleSchemaVersion",
    "mentions");
}  // namespace

Json Codec<Blocker>::encode(const Blocker& value) { return encodeFields(value, blockerFields); }

Blocker Codec<Blocker>::decode(const Json& json) { return decodeFields<Blocker>(json, blockerFields); }

Blocker Codec<Blocker>::decode(const TapeValue& json) { return decodeFields<Blocker>(json, blockerFields); }

}  // namespace dovede::json
