#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<BlockerKindOptionProjection>::encode(const BlockerKindOptionProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "takesWhat", value.takesWhat);
    return out;
}

BlockerKindOptionProjection Codec<BlockerKindOptionProjection>::decode(const Json& json) {
    expectObject(json);
    return BlockerKindOptionProjection{
        readRequired<BlockerKind>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<bool>(json, "takesWhat"),
    };
}

}  // namespace dovede::json
