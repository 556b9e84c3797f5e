#include "core/models/people/PersonJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<Person>::encode(const Person& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "role", value.role);
    writeIfPresent(out, "email", value.email);
    return out;
}

namespace {
template <JsonValue V>
Person decodePersonValue(const V& json) {
    expectObject(json);
    return Person{
        readRequired<PersonID>(json, "id"),
        readRequired<std::string>(json, "name"),
        readRequired<std::string>(json, "role"),
        readOptional<std::string>(json, "email"),
    };
}
}  // namespace

Person Codec<Person>::decode(const Json& json) { return decodePersonValue(json); }

Person Codec<Person>::decode(const TapeValue& json) { return decodePersonValue(json); }

}  // namespace dovede::json
