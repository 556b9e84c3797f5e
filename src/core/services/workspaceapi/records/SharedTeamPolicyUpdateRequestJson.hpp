/*
 * Declares the JSON writer for the policy change; the request is only sent, so no reader exists.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedTeamPolicyUpdateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::SharedTeamPolicyUpdateRequest> {
    static nlohmann::json encode(const dovede::SharedTeamPolicyUpdateRequest& value);
};
