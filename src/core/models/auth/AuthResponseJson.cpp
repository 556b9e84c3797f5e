/*
 * Converts the account server's answer to and from JSON with one key table, relying on the
 * AuthUser codec for the nested user.
 */
#include "core/models/auth/AuthResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/auth/AuthUserJson.hpp"

namespace dovede::json {

namespace {
// The keys are snake_case while the members are camelCase, in the order of AuthResponse::members.
constexpr auto authResponseFields = fieldsOf<AuthResponse>("user", "access_token", "refresh_token");
}  // namespace

Json Codec<AuthResponse>::encode(const AuthResponse& value) { return encodeFields(value, authResponseFields); }

AuthResponse Codec<AuthResponse>::decode(const Json& json) {
    return decodeFields<AuthResponse>(json, authResponseFields);
}

}  // namespace dovede::json
