#include "core/models/AgentCoordinationRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentCoordinationRequest>::encode(const AgentCoordinationRequest& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "sourceSessionID", value.sourceSessionID);
    write(out, "targetTaskID", value.targetTaskID);
    write(out, "targetSessionID", value.targetSessionID);
    write(out, "prompt", value.prompt);
    writeIfPresent(out, "blockerID", value.blockerID);
    write(out, "status", value.status);
    write(out, "createdAt", value.createdAt);
    write(out, "updatedAt", value.updatedAt);
    writeIfPresent(out, "receivedAt", value.receivedAt);
    writeIfPresent(out, "repliedAt", value.repliedAt);
    write(out, "revision", value.revision);
    writeIfPresent(out, "answer", value.answer);
    write(out, "outputIDs", value.outputIDs);
    return out;
}

AgentCoordinationRequest Codec<AgentCoordinationRequest>::decode(const Json& json) {
    expectObject(json);
    return AgentCoordinationRequest{
        readRequired<std::string>(json, "id"),
        readRequired<std::string>(json, "sourceSessionID"),
        readRequired<std::string>(json, "targetTaskID"),
        readRequired<std::string>(json, "targetSessionID"),
        readRequired<std::string>(json, "prompt"),
        readOptional<std::string>(json, "blockerID"),
        readRequired<AgentRequestStatus>(json, "status"),
        readRequired<Instant>(json, "createdAt"),
        readRequired<Instant>(json, "updatedAt"),
        readOptional<Instant>(json, "receivedAt"),
        readOptional<Instant>(json, "repliedAt"),
        readRequired<std::string>(json, "revision"),
        readOptional<std::string>(json, "answer"),
        readRequired<std::vector<std::string>>(json, "outputIDs"),
    };
}

}  // namespace dovede::json
