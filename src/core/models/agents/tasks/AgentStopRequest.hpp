#pragma once

#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The owner's request to stop an agent task's running attempt: finish it as cancelled and
// release the task. Its identifiers travel in lower case, as the agent protocol writes them.
struct AgentStopRequest {
    static constexpr std::string_view protocolVersion = "dovede.agent_task.v1";

    UUID commandID;
    std::string taskID;
    std::string expectedRevision;
    UUID attemptID;

    friend bool operator==(const AgentStopRequest&, const AgentStopRequest&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(commandID, taskID, expectedRevision, attemptID).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentStopRequest);
