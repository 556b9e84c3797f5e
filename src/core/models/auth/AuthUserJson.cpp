/*
 * Converts the account's user to and from JSON with one key table for both directions.
 */
#include "core/models/auth/AuthUserJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The third key is display_name although the member is profileDisplayName; the order is that of
// AuthUser::members.
constexpr auto authUserFields = fieldsOf<AuthUser>("id", "email", "display_name", "created_at");
}  // namespace

Json Codec<AuthUser>::encode(const AuthUser& value) { return encodeFields(value, authUserFields); }

AuthUser Codec<AuthUser>::decode(const Json& json) { return decodeFields<AuthUser>(json, authUserFields); }

}  // namespace dovede::json
