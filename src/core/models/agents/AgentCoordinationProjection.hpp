#pragma once

#include <string>

#include "core/models/agents/reports/AgentCoordinationRequest.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/types/SharedValue.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// An agent-to-agent request shown on the task that sent it and on the one it addresses.
struct AgentCoordinationProjection {
    WorkItemID sourceTaskID;
    // Shared with the tasks: a title is never copied whole into a board.
    SharedText sourceTitle;
    SharedText targetTitle;
    // Shared with the source's work state, which holds the request.
    SharedValue<AgentCoordinationRequest> request;
    // The request names a blocker episode that is no longer the source's blocker.
    bool supersededBlocker = false;
    // The target task is no longer worked by the session the request addressed.
    bool supersededTargetSession = false;

    std::string id() const { return sourceTaskID.rawValue + "/" + request->id; }

    friend bool operator==(const AgentCoordinationProjection&, const AgentCoordinationProjection&) = default;
};

}  // namespace dovede
