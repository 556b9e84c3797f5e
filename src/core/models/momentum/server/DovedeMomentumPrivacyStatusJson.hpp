/*
 * Declares the JSON codec of a privacy status; this specialisation must be visible wherever Codec
 * is used with that type.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/momentum/server/DovedeMomentumPrivacyStatus.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumPrivacyStatus> {
    static nlohmann::json encode(const dovede::DovedeMomentumPrivacyStatus& value);
    static dovede::DovedeMomentumPrivacyStatus decode(const nlohmann::json& json);
};
