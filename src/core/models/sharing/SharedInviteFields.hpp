#pragma once

// The field table of an invitation, for the codecs of both kinds. Include this only from
// .cpp files: it pulls in nlohmann/json.hpp.

#include "core/json/FieldTable.hpp"
#include "core/models/sharing/SharedInvite.hpp"

namespace dovede::json {

template <typename Head>
constexpr auto sharedInviteFields = fieldsOf<SharedInvite<Head>>(
    "id",
    Head::targetKey,
    "invited_email",
    "inviter_user_id",
    "status",
    "expires_at",
    "created_at");

}  // namespace dovede::json
