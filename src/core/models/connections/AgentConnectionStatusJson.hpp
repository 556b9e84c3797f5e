/*
 * Declares the status codec, which must be visible wherever a record holding a status is encoded
 * or decoded.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConnectionStatus.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConnectionStatus> {
    static nlohmann::json encode(const dovede::AgentConnectionStatus& value);
    static dovede::AgentConnectionStatus decode(const nlohmann::json& json);
};
