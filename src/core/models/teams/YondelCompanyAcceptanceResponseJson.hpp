/*
 * Declares the codec of the acceptance reply, which is decoded but never encoded here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/teams/YondelCompanyAcceptanceResponse.hpp"

template <>
struct dovede::json::Codec<dovede::YondelCompanyAcceptanceResponse> {
    static dovede::YondelCompanyAcceptanceResponse decode(const nlohmann::json& json);
};
