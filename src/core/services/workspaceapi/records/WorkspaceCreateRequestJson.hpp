/*
 * Declares the encode-only JSON codec for a workspace creation request; nothing here reads one
 * back.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/WorkspaceCreateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::WorkspaceCreateRequest> {
    static nlohmann::json encode(const dovede::WorkspaceCreateRequest& value);
};
