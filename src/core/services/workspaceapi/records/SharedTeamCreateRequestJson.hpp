/*
 * Declares the JSON writer for creating a team; this body is sent and not read back.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedTeamCreateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::SharedTeamCreateRequest> {
    static nlohmann::json encode(const dovede::SharedTeamCreateRequest& value);
};
