#include "core/models/WorkspaceEvent.hpp"

namespace dovede {

#define DOVEDE_EVENT_CASE_HASH_VALUE(name, Name, fields) \
    std::size_t WorkspaceEvent::Name::hashValue() const { \
        Hasher hasher;                                    \
        hasher.combineAll(id, commandID, at);             \
        fields                                            \
        return hasher.finalize();                         \
    }
DOVEDE_WORKSPACE_EVENT_TABLE(DOVEDE_EVENT_CASE_HASH_VALUE, DOVEDE_UNION_HASH_FIELD, DOVEDE_UNION_HASH_FIELD,
                             DOVEDE_UNION_HASH_FIELD)
#undef DOVEDE_EVENT_CASE_HASH_VALUE

const WorkspaceEventID& WorkspaceEvent::id() const {
    return std::visit([](const auto& event) -> const WorkspaceEventID& { return event.id; }, value);
}

const WorkspaceCommandID& WorkspaceEvent::commandID() const {
    return std::visit([](const auto& event) -> const WorkspaceCommandID& { return event.commandID; }, value);
}

Instant WorkspaceEvent::occurredAt() const {
    return std::visit([](const auto& event) { return event.at; }, value);
}

std::size_t WorkspaceEvent::hashValue() const { return Hasher{}.combine(value).finalize(); }

}  // namespace dovede
