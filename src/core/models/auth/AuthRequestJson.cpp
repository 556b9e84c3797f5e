/*
 * Turns the log-in and sign-up body into JSON; there is an encoder only.
 */
#include "core/models/auth/AuthRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of AuthRequest::members.
constexpr auto authRequestFields = fieldsOf<AuthRequest>("email", "password");
}  // namespace

Json Codec<AuthRequest>::encode(const AuthRequest& value) { return encodeFields(value, authRequestFields); }

}  // namespace dovede::json
