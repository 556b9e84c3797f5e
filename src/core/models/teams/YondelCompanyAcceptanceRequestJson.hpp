/*
 * Declares the codec of the acceptance request, which is encoded but never decoded here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/teams/YondelCompanyAcceptanceRequest.hpp"

template <>
struct dovede::json::Codec<dovede::YondelCompanyAcceptanceRequest> {
    static nlohmann::json encode(const dovede::YondelCompanyAcceptanceRequest& value);
};
