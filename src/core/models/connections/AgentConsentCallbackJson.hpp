/*
 * Declares the JSON codec of AgentConsentCallback; the forward header is enough because the
 * signatures only name the JSON type.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConsentCallback.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConsentCallback> {
    static nlohmann::json encode(const dovede::AgentConsentCallback& value);
    static dovede::AgentConsentCallback decode(const nlohmann::json& json);
};
