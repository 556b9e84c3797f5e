#include "core/models/agents/tasks/AgentStopRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a request envelope whose protocol version and operation are constants, not members
namespace dovede::json {

Json Codec<AgentStopRequest>::encode(const AgentStopRequest& value) {
    Json out = Json::object();
    out["protocol_version"] = std::string(AgentStopRequest::protocolVersion);
    out["command_id"] = value.commandID.lowercaseString();
    out["task_id"] = value.taskID;
    out["expected_revision"] = value.expectedRevision;
    out["attempt_id"] = value.attemptID.lowercaseString();
    out["operation"] = Json{{"type", "attempt.finish"}, {"outcome", "cancelled"}, {"release", true}};
    return out;
}

}  // namespace dovede::json
