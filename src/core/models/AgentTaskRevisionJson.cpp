#include "core/models/AgentTaskRevisionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

AgentTaskRevision Codec<AgentTaskRevision>::decode(const Json& json) {
    expectObject(json);
    AgentTaskRevision value;
    value.revision = readRequired<std::string>(json, "revision");
    const auto status = readOptional<std::string>(json, "status");
    if (status && (*status == "backlog" || *status == "in_progress" || *status == "done")) value.status = status;
    const auto work = json.find("agent_work");
    if (work != json.end() && work->is_object()) {
        const auto execution = work->find("execution");
        if (execution != work->end() && execution->is_object()) {
            const auto running = execution->find("running");
            if (running != execution->end() && !running->is_null()) {
                expectObject(*running);
                value.runningAttemptID = readRequired<std::string>(*running, "id");
            }
        }
    }
    return value;
}

}  // namespace dovede::json
