/*
 * Declares the JSON codec of AgentEnablementResult, to be included before that codec is first
 * used.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentEnablementResult.hpp"

template <>
struct dovede::json::Codec<dovede::AgentEnablementResult> {
    static nlohmann::json encode(const dovede::AgentEnablementResult& value);
    static dovede::AgentEnablementResult decode(const nlohmann::json& json);
};
