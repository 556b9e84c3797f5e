#include "core/models/assumptions/AssumptionRowProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

Json Codec<AssumptionRowProjection>::encode(const AssumptionRowProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    writeIfPresent(out, "person", value.person);
    write(out, "state", value.state);
    write(out, "effect", value.effect);
    return out;
}

AssumptionRowProjection Codec<AssumptionRowProjection>::decode(const Json& json) {
    expectObject(json);
    return AssumptionRowProjection{
        readRequired<AssumptionID>(json, "id"),
        readRequired<std::string>(json, "title"),
        readOptional<PersonReferenceProjection>(json, "person"),
        readRequired<std::string>(json, "state"),
        readRequired<AssumptionState::TaskEffect>(json, "effect"),
    };
}

}  // namespace dovede::json
