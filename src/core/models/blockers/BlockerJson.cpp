#include "core/models/blockers/BlockerJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentMentionJson.hpp"

namespace dovede::json {

namespace {
constexpr auto blockerFields = std::tuple{
    field("kind", &Blocker::kind),
    field("reason", &Blocker::reason),
    field("ownerID", &Blocker::ownerID),
    field("waitingSince", &Blocker::waitingSince),
    fieldOrEmpty("title", &Blocker::title),
    fieldOrEmpty("snippet", &Blocker::snippet),
    field("episodeID", &Blocker::episodeID),
    field("episodeOpenedAt", &Blocker::episodeOpenedAt),
    field("lifecycleSchemaVersion", &Blocker::lifecycleSchemaVersion),
    field("mentions", &Blocker::mentions),
};
}  // namespace

Json Codec<Blocker>::encode(const Blocker& value) { return encodeFields(value, blockerFields); }

Blocker Codec<Blocker>::decode(const Json& json) { return decodeFields<Blocker>(json, blockerFields); }

Blocker Codec<Blocker>::decode(const TapeValue& json) { return decodeFields<Blocker>(json, blockerFields); }

}  // namespace dovede::json
