#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentTaskRevision.hpp"

// {"revision": …, "status": …, "agent_work": {"execution": {"running": {"id": …}}}}: read
// only. A "running" that is present must be an object with a string "id".
template <>
struct dovede::json::Codec<dovede::AgentTaskRevision> {
    static dovede::AgentTaskRevision decode(const nlohmann::json& json);
};
