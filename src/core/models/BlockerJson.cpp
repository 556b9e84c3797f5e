#include "core/models/BlockerJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/AgentMentionJson.hpp"

namespace dovede::json {

Json Codec<Blocker>::encode(const Blocker& value) {
    Json out = Json::object();
    write(out, "kind", value.kind);
    write(out, "reason", value.reason);
    writeIfPresent(out, "ownerID", value.ownerID);
    writeIfPresent(out, "waitingSince", value.waitingSince);
    write(out, "title", value.title);
    write(out, "snippet", value.snippet);
    writeIfPresent(out, "episodeID", value.episodeID);
    writeIfPresent(out, "episodeOpenedAt", value.episodeOpenedAt);
    writeIfPresent(out, "lifecycleSchemaVersion", value.lifecycleSchemaVersion);
    writeIfPresent(out, "mentions", value.mentions);
    return out;
}

Blocker Codec<Blocker>::decode(const Json& json) {
    expectObject(json);
    return Blocker{
        .kind = readRequired<BlockerKind>(json, "kind"),
        .reason = readRequired<std::string>(json, "reason"),
        .ownerID = readOptional<PersonID>(json, "ownerID"),
        .waitingSince = readOptional<Instant>(json, "waitingSince"),
        .title = readOr<std::string>(json, "title", ""),
        .snippet = readOr<std::string>(json, "snippet", ""),
        .episodeID = readOptional<BlockerEpisodeID>(json, "episodeID"),
        .episodeOpenedAt = readOptional<Instant>(json, "episodeOpenedAt"),
        .lifecycleSchemaVersion = readOptional<std::int64_t>(json, "lifecycleSchemaVersion"),
        .mentions = readOptional<std::vector<AgentMention>>(json, "mentions"),
    };
}

}  // namespace dovede::json
