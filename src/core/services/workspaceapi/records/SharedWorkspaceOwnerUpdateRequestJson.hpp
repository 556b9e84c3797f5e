/*
 * Declares how an owner move request becomes JSON; the specialization offers encoding and no
 * decoding.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedWorkspaceOwnerUpdateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::SharedWorkspaceOwnerUpdateRequest> {
    static nlohmann::json encode(const dovede::SharedWorkspaceOwnerUpdateRequest& value);
};
