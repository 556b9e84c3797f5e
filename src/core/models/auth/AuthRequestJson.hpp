#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/auth/AuthRequest.hpp"

// Sent to the account server, never read back.
template <>
struct dovede::json::Codec<dovede::AuthRequest> {
    static nlohmann::json encode(const dovede::AuthRequest& value);
};
