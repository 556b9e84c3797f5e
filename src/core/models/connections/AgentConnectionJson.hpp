/*
 * Declares the JSON codec of a connection, which the connection list's codec needs for its
 * elements.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConnection.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConnection> {
    static nlohmann::json encode(const dovede::AgentConnection& value);
    static dovede::AgentConnection decode(const nlohmann::json& json);
};
