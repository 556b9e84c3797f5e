/*
 * Declares the one-way JSON codec for an ownership transfer request, which is encoded but not
 * decoded.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/TransferOwnershipRequest.hpp"

template <>
struct dovede::json::Codec<dovede::TransferOwnershipRequest> {
    static nlohmann::json encode(const dovede::TransferOwnershipRequest& value);
};
