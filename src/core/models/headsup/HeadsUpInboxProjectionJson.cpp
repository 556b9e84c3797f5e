#include "core/models/headsup/HeadsUpInboxProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/headsup/HeadsUpItemJson.hpp"
#include "core/models/headsup/HeadsUpKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

Json Codec<HeadsUpInboxProjection>::encode(const HeadsUpInboxProjection& value) {
    const auto* waiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&value.value);
    if (waiting == nullptr) return writeUnion("viewerUnresolved");
    Json payload = Json::object();
    write(payload, "viewer", waiting->viewer);
    write(payload, "resolvedBy", waiting->resolvedBy);
    write(payload, "items", waiting->items);
    write(payload, "kindOptions", waiting->kindOptions);
    return writeUnion("waitingOn", std::move(payload));
}

HeadsUpInboxProjection Codec<HeadsUpInboxProjection>::decode(const Json& json) {
    const UnionCase unionCase = readUnion(json, {"waitingOn", "viewerUnresolved"});
    return readCase(unionCase, [&](const Json& payload) {
        expectObject(payload);
        if (unionCase.index == 1) return HeadsUpInboxProjection::viewerUnresolved();
        return HeadsUpInboxProjection::waitingOn(HeadsUpInboxProjection::WaitingOn{
            readRequired<PersonReferenceProjection>(payload, "viewer"),
            readRequired<WorkspaceViewer::Resolution>(payload, "resolvedBy"),
            readRequired<std::vector<HeadsUpItem>>(payload, "items"),
            readRequired<std::vector<HeadsUpKindOptionProjection>>(payload, "kindOptions"),
        });
    });
}

}  // namespace dovede::json
