#include "core/models/workspace/ProvenanceJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: its event ids are rows of the shared id table, written out as a plain list
namespace dovede::json {

Json Codec<Provenance>::encode(const Provenance& value) {
    Json out = Json::object();
    write(out, "sourceItemIDs", value.sourceItemIDs);
    write(out, "sourceMeetingIDs", value.sourceMeetingIDs);
    write(out, "sourceEventIDs", value.sourceEventIDs.toVector());
    write(out, "explanation", value.explanation);
    return out;
}

Provenance Codec<Provenance>::decode(const Json& json) {
    expectObject(json);
    return Provenance{
        readRequired<std::vector<WorkItemID>>(json, "sourceItemIDs"),
        readRequired<std::vector<MeetingID>>(json, "sourceMeetingIDs"),
        readRequired<std::vector<WorkspaceEventID>>(json, "sourceEventIDs"),
        readRequired<std::string>(json, "explanation"),
    };
}

}  // namespace dovede::json
