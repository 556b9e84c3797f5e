/*
 * Declares the JSON codec of the connection list, an object wrapping the array rather than a bare
 * array.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConnectionsResponse.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConnectionsResponse> {
    static nlohmann::json encode(const dovede::AgentConnectionsResponse& value);
    static dovede::AgentConnectionsResponse decode(const nlohmann::json& json);
};
