#include "core/models/inspector/RelatedWorkItemProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<RelatedWorkItemProjection>::encode(const RelatedWorkItemProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    writeIfPresent(out, "summary", value.summary);
    write(out, "isUnresolved", value.isUnresolved);
    return out;
}

RelatedWorkItemProjection Codec<RelatedWorkItemProjection>::decode(const Json& json) {
    expectObject(json);
    return RelatedWorkItemProjection{
        readRequired<WorkItemID>(json, "id"),
        readRequired<std::string>(json, "title"),
        readOptional<std::string>(json, "summary"),
        readRequired<bool>(json, "isUnresolved"),
    };
}

}  // namespace dovede::json
