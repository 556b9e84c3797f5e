/*
 * Declares the encoding of a team role update to JSON; no decode exists, as requests are only
 * sent.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedTeamRoleUpdateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::SharedTeamRoleUpdateRequest> {
    static nlohmann::json encode(const dovede::SharedTeamRoleUpdateRequest& value);
};
