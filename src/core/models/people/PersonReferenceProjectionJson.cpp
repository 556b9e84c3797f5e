#include "core/models/people/PersonReferenceProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<PersonReferenceProjection>::encode(const PersonReferenceProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "displayName", value.displayName);
    return out;
}

PersonReferenceProjection Codec<PersonReferenceProjection>::decode(const Json& json) {
    expectObject(json);
    return PersonReferenceProjection{
        readRequired<PersonID>(json, "id"),
        readRequired<std::string>(json, "displayName"),
    };
}

}  // namespace dovede::json
