#include "core/models/WorkspaceCommandJson.hpp"

#include <array>
#include <string_view>

#include "core/json/JsonCoding.hpp"
#include "core/models/BlockerWhoJson.hpp"
#include "core/models/TaskAttachmentJson.hpp"
#include "core/models/WorkItemJson.hpp"

// {"caseName": {"commandID": …, field: …}}: the fields under their labels, optional ones
// only when present. Reading counts only members named after a case, and inside the case
// object only members named after a field.
namespace dovede::json {
namespace {

using Command = WorkspaceCommand;

#define DOVEDE_COMMAND_CASE_WRITER(name, Name, position, fields)   \
    Json encodeCase(const Command::Name& value) {                  \
        Json out = Json::object();                                 \
        write(out, "commandID", value.commandID);                  \
        fields                                                     \
        return writeUnion(#name, std::move(out));                  \
    }
DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_WRITER, DOVEDE_UNION_WRITE_REQUIRED, DOVEDE_UNION_WRITE_OPTIONAL)
#undef DOVEDE_COMMAND_CASE_WRITER

#define DOVEDE_COMMAND_CASE_READER(name, Name, position, fields)      \
    Command read##Name(const Json& payload) {                         \
        expectObject(payload);                                        \
        return Command::Name{                                         \
            readRequired<WorkspaceCommandID>(payload, "commandID"),   \
            fields                                                    \
        };                                                            \
    }
DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_READER, DOVEDE_UNION_READ_REQUIRED, DOVEDE_UNION_READ_OPTIONAL)
#undef DOVEDE_COMMAND_CASE_READER

const std::vector<std::string_view>& caseNames() {
    static const std::vector<std::string_view> names = {
#define DOVEDE_COMMAND_CASE_NAME(name, Name, position, fields) #name,
        DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_NAME, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_CASE_NAME
    };
    return names;
}

using CaseReader = Command (*)(const Json&);
constexpr CaseReader caseReaders[] = {
#define DOVEDE_COMMAND_CASE_READER_ENTRY(name, Name, position, fields) &read##Name,
    DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_READER_ENTRY, DOVEDE_UNION_IGNORE_FIELD,
                                   DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_CASE_READER_ENTRY
};
static_assert(std::size(caseReaders) == Command::caseCount);

}  // namespace

Json Codec<WorkspaceCommand>::encode(const WorkspaceCommand& command) {
    return std::visit([](const auto& value) { return encodeCase(value); }, command.value);
}

WorkspaceCommand Codec<WorkspaceCommand>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, caseNames());
    return readCase(unionCase, caseReaders[unionCase.index]);
}

}  // namespace dovede::json
