#include "core/models/auth/AuthResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/auth/AuthUserJson.hpp"

namespace dovede::json {

Json Codec<AuthResponse>::encode(const AuthResponse& value) {
    Json out = Json::object();
    write(out, "user", value.user);
    writeIfPresent(out, "access_token", value.accessToken);
    writeIfPresent(out, "refresh_token", value.refreshToken);
    return out;
}

AuthResponse Codec<AuthResponse>::decode(const Json& json) {
    expectObject(json);
    return AuthResponse{
        readRequired<AuthUser>(json, "user"),
        readOptional<std::string>(json, "access_token"),
        readOptional<std::string>(json, "refresh_token"),
    };
}

}  // namespace dovede::json
