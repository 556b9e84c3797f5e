#include "core/models/agents/reports/AgentExecutionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentExecution>::encode(const AgentExecution& value) {
    if (const auto* running = std::get_if<AgentExecution::Running>(&value.value)) {
        Json payload = Json::object();
        write(payload, "id", running->id);
        write(payload, "number", running->number);
        write(payload, "openedAt", running->openedAt);
        return writeUnion("running", std::move(payload));
    }
    if (const auto* finished = std::get_if<AgentExecution::Finished>(&value.value)) {
        Json payload = Json::object();
        write(payload, "id", finished->id);
        write(payload, "number", finished->number);
        write(payload, "openedAt", finished->openedAt);
        write(payload, "endedAt", finished->endedAt);
        write(payload, "outcome", finished->outcome);
        writeIfPresent(payload, "summary", finished->summary);
        return writeUnion("finished", std::move(payload));
    }
    return writeUnion("notStarted");
}

AgentExecution Codec<AgentExecution>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"notStarted", "running", "finished"});
    return readCase(unionCase, [&](const Json& payload) -> AgentExecution {
        expectObject(payload);
        switch (unionCase.index) {
            case 1:
                return AgentExecution::running(readRequired<std::string>(payload, "id"),
                                               readRequired<std::int64_t>(payload, "number"),
                                               readRequired<Instant>(payload, "openedAt"));
            case 2:
                return AgentExecution::finished(
                    readRequired<std::string>(payload, "id"), readRequired<std::int64_t>(payload, "number"),
                    readRequired<Instant>(payload, "openedAt"), readRequired<Instant>(payload, "endedAt"),
                    readRequired<AgentAttemptOutcome>(payload, "outcome"),
                    readOptional<std::string>(payload, "summary"));
            default:
                return AgentExecution::notStarted();
        }
    });
}

}  // namespace dovede::json
