/*
 * Declares the JSON codec of a team summary; this specialisation must be visible wherever Codec is
 * used with that type.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamSummary.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTeamSummary> {
    static nlohmann::json encode(const dovede::DovedeMomentumTeamSummary& value);
    static dovede::DovedeMomentumTeamSummary decode(const nlohmann::json& json);
};
