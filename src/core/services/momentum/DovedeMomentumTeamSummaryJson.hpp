/*
 * Declares how the team's momentum summary is read from JSON; it offers no encoding.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/momentum/DovedeMomentumTeamSummary.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTeamSummary> {
    static dovede::DovedeMomentumTeamSummary decode(const nlohmann::json& json);
};
