/*
 * Declares the invitation body's JSON writer; a forward declaration of the JSON type is enough for
 * that.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedInviteCreateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::SharedInviteCreateRequest> {
    static nlohmann::json encode(const dovede::SharedInviteCreateRequest& value);
};
