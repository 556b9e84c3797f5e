#include "core/models/auth/AuthUserJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AuthUser>::encode(const AuthUser& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "email", value.email);
    writeIfPresent(out, "display_name", value.profileDisplayName);
    write(out, "created_at", value.createdAt);
    return out;
}

AuthUser Codec<AuthUser>::decode(const Json& json) {
    expectObject(json);
    return AuthUser{
        readRequired<UUID>(json, "id"),
        readRequired<std::string>(json, "email"),
        readOptional<std::string>(json, "display_name"),
        readRequired<Instant>(json, "created_at"),
    };
}

}  // namespace dovede::json
