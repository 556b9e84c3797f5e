/*
 * Declares the JSON codec of the momentum reply; the forward header is enough because json appears
 * only in signatures.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumFacadeResponse> {
    static nlohmann::json encode(const dovede::DovedeMomentumFacadeResponse& value);
    static dovede::DovedeMomentumFacadeResponse decode(const nlohmann::json& json);
};
