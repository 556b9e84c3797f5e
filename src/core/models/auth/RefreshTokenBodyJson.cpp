#include "core/models/auth/RefreshTokenBodyJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<RefreshTokenBody>::encode(const RefreshTokenBody& value) {
    Json out = Json::object();
    write(out, "refresh_token", value.refreshToken);
    return out;
}

}  // namespace dovede::json
