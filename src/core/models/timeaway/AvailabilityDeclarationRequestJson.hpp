/*
 * Declares the codec of the declaration request, which is encoded but never decoded here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/timeaway/AvailabilityDeclarationRequest.hpp"

template <>
struct dovede::json::Codec<dovede::AvailabilityDeclarationRequest> {
    static nlohmann::json encode(const dovede::AvailabilityDeclarationRequest& value);
};
