#include "core/models/agents/tasks/AgentReopenRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a request envelope whose protocol version and operation are constants, not members
namespace dovede::json {

Json Codec<AgentReopenRequest>::encode(const AgentReopenRequest& value) {
    Json out = Json::object();
    out["protocol_version"] = std::string(AgentReopenRequest::protocolVersion);
    out["command_id"] = value.commandID.lowercaseString();
    out["task_id"] = value.taskID;
    out["expected_revision"] = value.expectedRevision;
    Json operation = Json{{"type", "task.set_status"}, {"status", "in_progress"}};
    if (value.reason) operation["reason"] = *value.reason;
    out["operation"] = std::move(operation);
    return out;
}

}  // namespace dovede::json
