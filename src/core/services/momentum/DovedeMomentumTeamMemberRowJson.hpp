/*
 * Declares how a team member's momentum row is read from JSON; decoding only.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/momentum/DovedeMomentumTeamMemberRow.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTeamMemberRow> {
    static dovede::DovedeMomentumTeamMemberRow decode(const nlohmann::json& json);
};
