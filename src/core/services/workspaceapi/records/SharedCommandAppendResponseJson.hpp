/*
 * Declares the append reply's JSON reader; it has no writer because the client only receives it.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendResponse.hpp"

template <>
struct dovede::json::Codec<dovede::SharedCommandAppendResponse> {
    static dovede::SharedCommandAppendResponse decode(const nlohmann::json& json);
};
