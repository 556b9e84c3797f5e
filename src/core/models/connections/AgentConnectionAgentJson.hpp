/*
 * Declares how an agent identity is written as JSON and read back, with `json` only
 * forward-declared here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConnectionAgent.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConnectionAgent> {
    static nlohmann::json encode(const dovede::AgentConnectionAgent& value);
    static dovede::AgentConnectionAgent decode(const nlohmann::json& json);
};
