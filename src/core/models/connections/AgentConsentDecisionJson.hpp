/*
 * Specialises Codec for AgentConsentDecision; code using that codec needs this declaration before
 * its first use.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/connections/AgentConsentDecision.hpp"

template <>
struct dovede::json::Codec<dovede::AgentConsentDecision> {
    static nlohmann::json encode(const dovede::AgentConsentDecision& value);
    static dovede::AgentConsentDecision decode(const nlohmann::json& json);
};
