#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentReopenRequest.hpp"

// The agent protocol's body; only ever sent.
template <>
struct dovede::json::Codec<dovede::AgentReopenRequest> {
    static nlohmann::json encode(const dovede::AgentReopenRequest& value);
};
