#include "core/models/board/CardSignalJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<CardSignal>::encode(const CardSignal& value) {
    Json out = Json::object();
    write(out, "kind", value.kind);
    write(out, "icon", value.icon);
    write(out, "tone", value.tone);
    writeIfPresent(out, "detail", value.detail);
    write(out, "label", value.label);
    return out;
}

CardSignal Codec<CardSignal>::decode(const Json& json) {
    expectObject(json);
    return CardSignal{
        readRequired<CardSignal::Kind>(json, "kind"),
        readRequired<std::string>(json, "icon"),
        readRequired<SignalTone>(json, "tone"),
        readOptional<std::string>(json, "detail"),
        readRequired<std::string>(json, "label"),
    };
}

}  // namespace dovede::json
