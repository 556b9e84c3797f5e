/*
 * Declares the JSON codec of a team member row; the forward header is enough because json appears
 * only in signatures.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamMemberRow.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTeamMemberRow> {
    static nlohmann::json encode(const dovede::DovedeMomentumTeamMemberRow& value);
    static dovede::DovedeMomentumTeamMemberRow decode(const nlohmann::json& json);
};
