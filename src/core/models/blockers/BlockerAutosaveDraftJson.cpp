#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<BlockerAutosaveDraft>::encode(const BlockerAutosaveDraft& value) {
    Json out = Json::object();
    writeIfPresent(out, "kind", value.kind);
    write(out, "who", value.who);
    write(out, "what", value.what);
    return out;
}

BlockerAutosaveDraft Codec<BlockerAutosaveDraft>::decode(const Json& json) {
    expectObject(json);
    return BlockerAutosaveDraft{
        readOptional<BlockerKind>(json, "kind"),
        readRequired<std::string>(json, "who"),
        readRequired<std::string>(json, "what"),
    };
}

}  // namespace dovede::json
