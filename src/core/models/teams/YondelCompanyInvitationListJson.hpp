/*
 * Declares the codec of the invitation listing, which is decoded but never encoded here.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/teams/YondelCompanyInvitationList.hpp"

template <>
struct dovede::json::Codec<dovede::YondelCompanyInvitationList> {
    static dovede::YondelCompanyInvitationList decode(const nlohmann::json& json);
};
