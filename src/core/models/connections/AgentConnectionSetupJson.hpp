/*
 * Declares the JSON codec of the MCP setup; code handling the `json` values needs nlohmann's full
 * header.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConnectionSetup.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConnectionSetup> {
    static nlohmann::json encode(const dovede::AgentConnectionSetup& value);
    static dovede::AgentConnectionSetup decode(const nlohmann::json& json);
};
