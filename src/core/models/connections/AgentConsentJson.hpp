/*
 * Declares the JSON codec of AgentConsent, whose decode throws when a required member is missing.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConsent.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConsent> {
    static nlohmann::json encode(const dovede::AgentConsent& value);
    static dovede::AgentConsent decode(const nlohmann::json& json);
};
