/*
 * Declares the codec of a company invitation, which is decoded but never encoded here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/teams/YondelCompanyInvitation.hpp"

template <>
struct dovede::json::Codec<dovede::YondelCompanyInvitation> {
    static dovede::YondelCompanyInvitation decode(const nlohmann::json& json);
};
