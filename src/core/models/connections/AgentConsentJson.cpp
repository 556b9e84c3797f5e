/*
 * Converts a consent request between its record and the server's nested JSON. Decoding is strict
 * for the request itself: a missing or malformed required member throws a DecodingError, and
 * `readNested` adds the name of the enclosing object to it. Two places are lenient, the client's
 * kind hint and the reconnect list, where `readReconnect` turns an entry's error into nothing.
 * Encoding writes the same keys, so the two functions have to change together.
 */
#include "core/models/connections/AgentConsentJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: nested objects flattened into the record, and reconnect entries that are dropped when they do not read
namespace dovede::json {
namespace {

Json encodeReconnect(const AgentConsent::Reconnect& entry) {
    Json out = Json::object();
    write(out, "client_kind", entry.clientKind);
    write(out, "connection_id", entry.connectionID);
    write(out, "agent_id", entry.agentID);
    write(out, "agent_label", entry.agentLabel);
    write(out, "signs_out", entry.signsOut);
    return out;
}

// The whole entry, strictly (its kind one of the four raw values), or nothing.
std::optional<AgentConsent::Reconnect> readReconnect(const Json& json) {
    // Only decoding errors mean a dropped entry; any other exception passes through.
    try {
        expectObject(json);
        AgentConsent::Reconnect entry;
        entry.clientKind = readRequired<AgentConnectionClientKind>(json, "client_kind");
        entry.connectionID = readRequired<UUID>(json, "connection_id");
        entry.agentID = readRequired<UUID>(json, "agent_id");
        entry.agentLabel = readRequired<std::string>(json, "agent_label");
        entry.signsOut = readRequired<bool>(json, "signs_out");
        return entry;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Reads the object under `key` with `read` and returns its result. A missing key and a value that
// is not an object both fail.
template <typename F>
auto readNested(const Json& object, std::string_view key, F&& read) {
    const auto value = object.find(key);
    // Has to leave the function, since `value` is dereferenced below. It stands outside the try
    // block because the error already names the key.
    if (value == object.end()) throwKeyNotFound(key);
    try {
        return read(expectObject(*value));
    } catch (DecodingError& error) {
        // `client` and `project` both have a "name", so the outer key is needed to tell which one
        // failed.
        throw nested(std::move(error), key);
    }
}

}  // namespace

Json Codec<AgentConsent>::encode(const AgentConsent& value) {
    Json out = Json::object();
    write(out, "authorization_id", value.authorizationID);
    write(out, "expires_at", value.expiresAt);
    Json client = Json::object();
    write(client, "name", value.client.name);
    write(client, "kind_hint", value.client.kindHint);
    write(client, "redirect_host", value.client.redirectHost);
    out["client"] = std::move(client);
    Json project = Json::object();
    write(project, "workspace_id", value.project.workspaceID);
    write(project, "project_id", value.project.projectID);
    write(project, "name", value.project.name);
    out["project"] = std::move(project);
    write(out, "requested_scopes", value.requestedScopes);
    // The double braces make an object with one member: the JSON library reads a list of pairs
    // that start with a string as an object.
    out["persistence"] = Json{{"inactivity_days", value.persistence.inactivityDays}};
    Json reconnects = Json::array();
    // An empty list is still written, as an empty array.
    for (const auto& entry : value.reconnects) reconnects.push_back(encodeReconnect(entry));
    out["reconnects"] = std::move(reconnects);
    return out;
}

AgentConsent Codec<AgentConsent>::decode(const Json& json) {
    expectObject(json);
    AgentConsent value;
    value.authorizationID = readRequired<UUID>(json, "authorization_id");
    value.expiresAt = readRequired<Instant>(json, "expires_at");
    value.client = readNested(json, "client", [](const Json& client) {
        AgentConsent::Client out;
        out.name = readRequired<std::string>(client, "name");
        // Unlike the kind of a reconnect entry, an unreadable hint does not reject anything; it
        // becomes `other`.
        out.kindHint = readLenient<AgentConnectionClientKind>(client, "kind_hint").value_or(AgentConnectionClientKind::other);
        out.redirectHost = readRequired<std::string>(client, "redirect_host");
        return out;
    });
    value.project = readNested(json, "project", [](const Json& project) {
        // Filled by position: both identifiers are UUIDs, so the compiler would not notice if they
        // were swapped.
        return AgentConsent::Project{readRequired<UUID>(project, "workspace_id"),
                                     readRequired<UUID>(project, "project_id"),
                                     readRequired<std::string>(project, "name")};
    });
    value.requestedScopes = readRequired<std::vector<std::string>>(json, "requested_scopes");
    value.persistence = readNested(json, "persistence", [](const Json& persistence) {
        return AgentConsent::Persistence{readRequired<std::int64_t>(persistence, "inactivity_days")};
    });
    // Lenient as a whole: not a list reads as none, and each entry stands alone.
    if (const auto reconnects = json.find("reconnects"); reconnects != json.end() && reconnects->is_array()) {
        for (const auto& element : *reconnects) {
            // If the second of three entries lacks "agent_id", the first and third are kept in
            // that order. Entries of the same kind all stay; `AgentConsent::reconnect` picks the
            // first.
            if (auto entry = readReconnect(element)) value.reconnects.push_back(std::move(*entry));
        }
    }
    return value;
}

}  // namespace dovede::json
