#include "core/models/BlockerDetailProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/BlockerWhoJson.hpp"
#include "core/models/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

Json Codec<BlockerDetailProjection>::encode(const BlockerDetailProjection& value) {
    Json out = Json::object();
    write(out, "kind", value.kind);
    write(out, "kindTitle", value.kindTitle);
    write(out, "reason", value.reason);
    writeIfPresent(out, "owner", value.owner);
    writeIfPresent(out, "who", value.who);
    write(out, "what", value.what);
    write(out, "reasonIsCustom", value.reasonIsCustom);
    return out;
}

BlockerDetailProjection Codec<BlockerDetailProjection>::decode(const Json& json) {
    expectObject(json);
    return BlockerDetailProjection{
        readRequired<BlockerKind>(json, "kind"),
        readRequired<std::string>(json, "kindTitle"),
        readRequired<std::string>(json, "reason"),
        readOptional<PersonReferenceProjection>(json, "owner"),
        readOptional<BlockerWho>(json, "who"),
        readRequired<std::string>(json, "what"),
        readRequired<bool>(json, "reasonIsCustom"),
    };
}

}  // namespace dovede::json
