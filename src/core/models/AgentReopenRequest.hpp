#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/support/Hashing.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// The owner's request to reopen a done agent task: set it back in progress, with an
// optional reason.
struct AgentReopenRequest {
    static constexpr std::string_view protocolVersion = "dovede.agent_task.v1";

    UUID commandID;
    std::string taskID;
    std::string expectedRevision;
    std::optional<std::string> reason;

    friend bool operator==(const AgentReopenRequest&, const AgentReopenRequest&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(commandID, taskID, expectedRevision, reason).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReopenRequest);
