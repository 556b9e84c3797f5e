#include "core/models/board/BoardColumnProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/board/WorkItemCardProjectionJson.hpp"
#include "core/models/board/WorkLaneJson.hpp"

namespace dovede::json {

Json Codec<BoardColumnProjection>::encode(const BoardColumnProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "activeItems", value.activeItems);
    write(out, "blockedItems", value.blockedItems);
    return out;
}

BoardColumnProjection Codec<BoardColumnProjection>::decode(const Json& json) {
    expectObject(json);
    return BoardColumnProjection{
        readRequired<WorkLane>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<std::vector<WorkItemCardProjection>>(json, "activeItems"),
        readRequired<std::vector<WorkItemCardProjection>>(json, "blockedItems"),
    };
}

}  // namespace dovede::json
