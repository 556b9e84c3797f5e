#include "core/models/auth/AuthRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AuthRequest>::encode(const AuthRequest& value) {
    Json out = Json::object();
    write(out, "email", value.email);
    write(out, "password", value.password);
    return out;
}

}  // namespace dovede::json
