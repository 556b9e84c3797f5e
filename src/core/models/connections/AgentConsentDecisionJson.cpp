/*
 * Converts the user's decision to and from JSON, with `approves` choosing on both sides whether
 * the approval's members take part.
 */
#include "core/models/connections/AgentConsentDecisionJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: the approval's members are written and read only when the decision approves
namespace dovede::json {

Json Codec<AgentConsentDecision>::encode(const AgentConsentDecision& value) {
    Json out = Json::object();
    write(out, "decision", value.decision);
    // A declined decision loses its kind, scopes and label here, so it reads back with the
    // defaults.
    if (value.approves()) {
        write(out, "client_kind", value.clientKind);
        write(out, "scopes", value.scopes);
        write(out, "new_agent_label", value.newAgentLabel);
    }
    return out;
}

AgentConsentDecision Codec<AgentConsentDecision>::decode(const Json& json) {
    expectObject(json);
    AgentConsentDecision value;
    value.decision = readRequired<std::string>(json, "decision");
    // `decision` has to be read first, since `approves` tests it. Any text but "approve" skips
    // these members, even when they are present.
    if (value.approves()) {
        value.clientKind = readRequired<AgentConnectionClientKind>(json, "client_kind");
        value.scopes = readRequired<std::vector<std::string>>(json, "scopes");
        value.newAgentLabel = readRequired<std::string>(json, "new_agent_label");
    }
    return value;
}

}  // namespace dovede::json
