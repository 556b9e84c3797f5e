/*
 * Turns the refresh request's body into JSON; there is an encoder only.
 */
#include "core/models/auth/RefreshTokenBodyJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The snake_case key stands for the member refreshToken.
constexpr auto refreshTokenBodyFields = fieldsOf<RefreshTokenBody>("refresh_token");
}  // namespace

Json Codec<RefreshTokenBody>::encode(const RefreshTokenBody& value) {
    return encodeFields(value, refreshTokenBodyFields);
}

}  // namespace dovede::json
