#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"

// The agent protocol's body; only ever sent.
template <>
struct dovede::json::Codec<dovede::AgentStopRequest> {
    static nlohmann::json encode(const dovede::AgentStopRequest& value);
};
