/*
 * Lets the JSON layer read a momentum response; it declares decoding only, no encoding.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/momentum/DovedeMomentumFacadeResponse.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumFacadeResponse> {
    static dovede::DovedeMomentumFacadeResponse decode(const nlohmann::json& json);
};
