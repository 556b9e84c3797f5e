/*
 * Declares the codec of a person's own declaration, which works in both directions, unlike that of
 * the declaration request.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"

template <>
struct dovede::json::Codec<dovede::PersonAvailabilityDeclaration> {
    static nlohmann::json encode(const dovede::PersonAvailabilityDeclaration& value);
    static dovede::PersonAvailabilityDeclaration decode(const nlohmann::json& json);
};
