#include "core/models/WorkspaceCommand.hpp"

namespace dovede {

#define DOVEDE_COMMAND_CASE_HASH_VALUE(name, Name, position, fields) \
    std::size_t WorkspaceCommand::Name::hashValue() const {          \
        Hasher hasher;                                               \
        hasher.combine(commandID);                                   \
        fields                                                       \
        return hasher.finalize();                                    \
    }
DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_HASH_VALUE, DOVEDE_UNION_HASH_FIELD, DOVEDE_UNION_HASH_FIELD)
#undef DOVEDE_COMMAND_CASE_HASH_VALUE

namespace {

// The kind of each case, in the order of the union.
constexpr WorkspaceCommandKind kindsInUnionOrder[] = {
#define DOVEDE_COMMAND_CASE_KIND(name, Name, position, fields) WorkspaceCommandKind::name,
    DOVEDE_WORKSPACE_COMMAND_TABLE(DOVEDE_COMMAND_CASE_KIND, DOVEDE_UNION_IGNORE_FIELD, DOVEDE_UNION_IGNORE_FIELD)
#undef DOVEDE_COMMAND_CASE_KIND
};
static_assert(std::size(kindsInUnionOrder) == WorkspaceCommand::caseCount);

}  // namespace

const WorkspaceCommandID& WorkspaceCommand::id() const {
    return std::visit([](const auto& command) -> const WorkspaceCommandID& { return command.commandID; }, value);
}

WorkspaceCommandKind WorkspaceCommand::kind() const { return kindsInUnionOrder[value.index()]; }

std::size_t WorkspaceCommand::hashValue() const { return Hasher{}.combine(value).finalize(); }

}  // namespace dovede
