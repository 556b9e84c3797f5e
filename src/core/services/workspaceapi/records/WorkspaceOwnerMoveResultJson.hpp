/*
 * Declares the decode-only JSON codec for the owner move reply, the mirror image of the request
 * codecs.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResult.hpp"

template <>
struct dovede::json::Codec<dovede::WorkspaceOwnerMoveResult> {
    static dovede::WorkspaceOwnerMoveResult decode(const nlohmann::json& json);
};
