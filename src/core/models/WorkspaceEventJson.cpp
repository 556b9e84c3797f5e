#include "core/models/WorkspaceEventJson.hpp"

#include <string_view>

#include "core/json/JsonCoding.hpp"
#include "core/models/AgentTaskChangeJson.hpp"
#include "core/models/AssumptionJson.hpp"
#include "core/models/BlockerJson.hpp"
#include "core/models/MeetingJson.hpp"
#include "core/models/PersonJson.hpp"
#include "core/models/TaskAttachmentJson.hpp"
#include "core/models/WorkItemDependencyDeltaV2Json.hpp"
#include "core/models/WorkItemJson.hpp"

// {"kindName": {"id": …, "commandID": …, "at": …, field: …}}: one form for event logs,
// shared caches and server envelopes. Reading counts only members named after a kind,
// and inside the kind object only members named after a field.
namespace dovede::json {
namespace {

using Event = WorkspaceEvent;

// A field that never fails reading: a missing key, null, a value of another type and a
// text that names no case all read as absent, so that causes added later are tolerated.
template <typename T>
std::optional<T> readLenient(const Json& object, std::string_view key) {
    try {
        return readOptional<T>(object, key);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

#define DOVEDE_EVENT_CASE_WRITER(name, Name, fields)    \
    Json encodeCase(const Event::Name& value) {         \
        Json out = Json::object();                      \
        write(out, "id", value.id);                     \
        write(out, "commandID", value.commandID);       \
        write(out, "at", value.at);                     \
        fields                                          \
        return writeUnion(#name, std::move(out));       \
    }
DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_WRITER, DOVEDE_UNION_WRITE_REQUIRED, DOVEDE_UNION_WRITE_OPTIONAL,
                             DOVEDE_UNION_WRITE_OPTIONAL)
#undef DOVEDE_EVENT_CASE_WRITER

#define DOVEDE_EVENT_CASE_READER(name, Name, fields)                \
    Event read##Name(const Json& payload) {                         \
        expectObject(payload);                                      \
        return Event::Name{                                         \
            readRequired<WorkspaceEventID>(payload, "id"),          \
            readRequired<WorkspaceCommandID>(payload, "commandID"), \
            readRequired<Instant>(payload, "at"),                   \
            fields                                                  \
        };                                                          \
    }
DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_READER, DOVEDE_UNION_READ_REQUIRED, DOVEDE_UNION_READ_OPTIONAL,
                             DOVEDE_UNION_READ_LENIENT)
#undef DOVEDE_EVENT_CASE_READER

const std::vector<std::string_view>& kindNames() {
    static const std::vector<std::string_view> names = {
#define DOVEDE_EVENT_CASE_NAME(name, Name, fields) #name,
        DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_NAME, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD,
                                     DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_EVENT_CASE_NAME
    };
    return names;
}

using KindReader = Event (*)(const Json&);
constexpr KindReader kindReaders[] = {
#define DOVEDE_EVENT_CASE_READER_ENTRY(name, Name, fields) &read##Name,
    DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_READER_ENTRY, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD,
                                 DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_EVENT_CASE_READER_ENTRY
};
static_assert(std::size(kindReaders) == Event::caseCount);

}  // namespace

Json Codec<WorkspaceEvent>::encode(const WorkspaceEvent& event) {
    return std::visit([](const auto& value) { return encodeCase(value); }, event.value);
}

WorkspaceEvent Codec<WorkspaceEvent>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, kindNames());
    return readCase(unionCase, kindReaders[unionCase.index]);
}

}  // namespace dovede::json
