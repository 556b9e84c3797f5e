#include "core/models/headsup/HeadsUpKindOptionProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<HeadsUpKindOptionProjection>::encode(const HeadsUpKindOptionProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    return out;
}

HeadsUpKindOptionProjection Codec<HeadsUpKindOptionProjection>::decode(const Json& json) {
    expectObject(json);
    return HeadsUpKindOptionProjection{readRequired<HeadsUpItemKind>(json, "id"),
                                       readRequired<std::string>(json, "title")};
}

}  // namespace dovede::json
