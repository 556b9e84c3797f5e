#include "core/models/AgentHandoffJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentHandoff>::encode(const AgentHandoff& value) {
    Json out = Json::object();
    writeIfPresent(out, "branch", value.branch);
    writeIfPresent(out, "headSHA", value.headSHA);
    writeIfPresent(out, "worktree", value.worktree);
    writeIfPresent(out, "prURL", value.prURL);
    writeIfPresent(out, "nextSteps", value.nextSteps);
    writeIfPresent(out, "notes", value.notes);
    write(out, "reportedAt", value.reportedAt);
    write(out, "attemptNumber", value.attemptNumber);
    return out;
}

AgentHandoff Codec<AgentHandoff>::decode(const Json& json) {
    expectObject(json);
    return AgentHandoff{
        readOptional<std::string>(json, "branch"),
        readOptional<std::string>(json, "headSHA"),
        readOptional<std::string>(json, "worktree"),
        readOptional<std::string>(json, "prURL"),
        readOptional<std::vector<std::string>>(json, "nextSteps"),
        readOptional<std::string>(json, "notes"),
        readRequired<Instant>(json, "reportedAt"),
        readRequired<std::int64_t>(json, "attemptNumber"),
    };
}

}  // namespace dovede::json
