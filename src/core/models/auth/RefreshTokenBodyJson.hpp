#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/auth/RefreshTokenBody.hpp"

// Sent to the account server, never read back.
template <>
struct dovede::json::Codec<dovede::RefreshTokenBody> {
    static nlohmann::json encode(const dovede::RefreshTokenBody& value);
};
