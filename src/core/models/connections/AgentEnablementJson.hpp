/*
 * Specialises Codec for AgentEnablement, with the bodies kept out so that includers need only the
 * forward JSON header.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentEnablement.hpp"

template <>
struct dovede::json::Codec<dovede::AgentEnablement> {
    static nlohmann::json encode(const dovede::AgentEnablement& value);
    static dovede::AgentEnablement decode(const nlohmann::json& json);
};
