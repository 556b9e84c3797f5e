#include "core/models/WorkspaceSnapshot.hpp"

namespace dovede {

std::size_t WorkspaceSnapshot::hashValue() const {
    return Hasher{}
        .combineAll(people, workItems, blockers, meetings, assumptions, unblockingLinks, attachmentsByWorkItem,
                    agentWorkByItemID, eventHistory)
        .finalize();
}

}  // namespace dovede
