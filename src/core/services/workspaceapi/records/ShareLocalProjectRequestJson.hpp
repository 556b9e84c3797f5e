/*
 * Declares the share request's JSON writer; there is no reader, as the client only sends it.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/ShareLocalProjectRequest.hpp"

template <>
struct dovede::json::Codec<dovede::ShareLocalProjectRequest> {
    static nlohmann::json encode(const dovede::ShareLocalProjectRequest& value);
};
