#include "core/models/agents/tasks/AgentTaskRevisionJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: reads single members out of a nested reply, and tolerates a status word it does not know
namespace dovede::json {

AgentTaskRevision Codec<AgentTaskRevision>::decode(const Json& json) {
    expectObject(json);
    AgentTaskRevision value;
    value.revision = readRequired<std::string>(json, "revision");
    // The status is only advice to the flows: a word they do not know, or no word at all,
    // reads as none.
    if (const auto status = readLenient<std::string>(json, "status")) value.status = agentTaskStatusWord(*status);
    const auto work = json.find("agent_work");
    if (work == json.end() || !work->is_object()) return value;
    const auto execution = work->find("execution");
    if (execution == work->end() || !execution->is_object()) return value;
    const auto running = execution->find("running");
    if (running == execution->end()) return value;
    // A "running" member that is there must name its attempt: a null or a bare value would
    // let a stop believe no attempt runs while one does.
    expectObject(*running);
    value.runningAttemptID = readRequired<std::string>(*running, "id");
    return value;
}

}  // namespace dovede::json
