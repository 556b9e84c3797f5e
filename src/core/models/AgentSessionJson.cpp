#include "core/models/AgentSessionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentSession>::encode(const AgentSession& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "ownerID", value.ownerID);
    write(out, "namespace", value.namespace_);
    write(out, "conversationID", value.conversationID);
    writeIfPresent(out, "subagentID", value.subagentID);
    writeIfPresent(out, "subagentName", value.subagentName);
    writeIfPresent(out, "chatTitle", value.chatTitle);
    writeIfPresent(out, "environment", value.environment);
    write(out, "reportedAt", value.reportedAt);
    return out;
}

AgentSession Codec<AgentSession>::decode(const Json& json) {
    expectObject(json);
    return AgentSession{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "ownerID"),
        readRequired<std::string>(json, "namespace"),
        readRequired<std::string>(json, "conversationID"),
        readOptional<std::string>(json, "subagentID"),
        readOptional<std::string>(json, "subagentName"),
        readOptional<std::string>(json, "chatTitle"),
        readOptional<std::string>(json, "environment"),
        readRequired<Instant>(json, "reportedAt"),
    };
}

}  // namespace dovede::json
