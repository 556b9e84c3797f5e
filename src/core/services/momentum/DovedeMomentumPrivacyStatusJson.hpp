/*
 * Makes the privacy status readable from JSON, as a nested part or alone.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/momentum/DovedeMomentumPrivacyStatus.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumPrivacyStatus> {
    static dovede::DovedeMomentumPrivacyStatus decode(const nlohmann::json& json);
};
