#include "devserver/front/SignInTurnKey.hpp"

#include <functional>
#include <string>

#include "core/support/text/EmailAddress.hpp"
#include "devserver/bodies/JsonTopLevelFields.hpp"

namespace dovede::devserver::SignInTurnKey {
namespace {

// The field's text as the route reads it: none from a body that names a field twice (the
// server refuses it before the route), so the key never names another account than the
// route would.
std::string field(std::string_view body, std::string_view name) {
    return JsonTopLevelFields::text(body, name).value_or(std::string());
}

}  // namespace

std::string of(std::string_view routedPath, std::string_view body) {
    if (routedPath == "/api/v1/auth/login" || routedPath == "/api/v1/auth/signup") {
        const std::string email = EmailAddress::normalized(field(body, "email"));
        return email.empty() ? std::string() : "account " + email;
    }
    if (routedPath == "/api/v1/auth/refresh") {
        const std::string token = field(body, "refresh_token");
        // The token's own bytes are its owner's secret: the key holds only a digest of them.
        return token.empty() ? std::string() : "session " + std::to_string(std::hash<std::string>{}(token));
    }
    return {};
}

}  // namespace dovede::devserver::SignInTurnKey
