#include "core/models/AgentHandoffReportJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentHandoffReport>::encode(const AgentHandoffReport& value) {
    Json out = Json::object();
    writeIfPresent(out, "branch", value.branch);
    writeIfPresent(out, "headSHA", value.headSHA);
    writeIfPresent(out, "worktree", value.worktree);
    writeIfPresent(out, "prURL", value.prURL);
    writeIfPresent(out, "nextSteps", value.nextSteps);
    writeIfPresent(out, "notes", value.notes);
    return out;
}

AgentHandoffReport Codec<AgentHandoffReport>::decode(const Json& json) {
    expectObject(json);
    return AgentHandoffReport{
        readOptional<std::string>(json, "branch"),
        readOptional<std::string>(json, "headSHA"),
        readOptional<std::string>(json, "worktree"),
        readOptional<std::string>(json, "prURL"),
        readOptional<std::vector<std::string>>(json, "nextSteps"),
        readOptional<std::string>(json, "notes"),
    };
}

}  // namespace dovede::json
