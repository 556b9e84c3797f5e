#include "core/models/SharedEditHandBackJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedEditHandBack>::encode(const SharedEditHandBack& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "itemID", value.itemID);
    writeIfPresent(out, "title", value.title);
    writeIfPresent(out, "summary", value.summary);
    writeIfPresent(out, "blockerWhat", value.blockerWhat);
    write(out, "message", value.message);
    return out;
}

SharedEditHandBack Codec<SharedEditHandBack>::decode(const Json& json) {
    expectObject(json);
    return SharedEditHandBack{
        readRequired<std::int64_t>(json, "id"),
        readRequired<WorkItemID>(json, "itemID"),
        readOptional<std::string>(json, "title"),
        readOptional<std::string>(json, "summary"),
        readOptional<std::string>(json, "blockerWhat"),
        readRequired<std::string>(json, "message"),
    };
}

}  // namespace dovede::json
