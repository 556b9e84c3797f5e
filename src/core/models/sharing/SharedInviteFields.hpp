#pragma once

// The field table of an invitation, for the codecs of both kinds. Include this only from
// .cpp files: it pulls in nlohmann/json.hpp.

#include "core/json/FieldTable.hpp"
#include "core/models/sharing/SharedInvite.hpp"

namespace dovede::json {

// The head's fields and the invitation's own, apart: the record is read on its head.
template <typename Head>
constexpr auto sharedInviteHeadFields = fieldsOf<Head>("id", Head::targetKey);

template <typename Head>
constexpr auto sharedInviteOwnFields = std::tuple{
    field("invited_email", &SharedInvite<Head>::invitedEmail), field("inviter_user_id", &SharedInvite<Head>::inviterUserID),
    field("status", &SharedInvite<Head>::status), field("expires_at", &SharedInvite<Head>::expiresAt),
    field("created_at", &SharedInvite<Head>::createdAt)};

template <typename Head>
constexpr auto sharedInviteFields = std::tuple_cat(sharedInviteHeadFields<Head>, sharedInviteOwnFields<Head>);

template <typename Head>
SharedInvite<Head> decodeSharedInvite(const Json& json) {
    return decodeFieldsOnBase<SharedInvite<Head>, Head>(json, sharedInviteHeadFields<Head>, sharedInviteOwnFields<Head>);
}

}  // namespace dovede::json
