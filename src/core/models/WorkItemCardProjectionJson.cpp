#include "core/models/WorkItemCardProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/CardSignalJson.hpp"
#include "core/models/CollectiveTaskCardPresentationJson.hpp"
#include "core/models/ProvenanceJson.hpp"
#include "core/models/WorkStatusJson.hpp"

namespace dovede::json {

Json Codec<WorkItemCardProjection>::encode(const WorkItemCardProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "title", value.title);
    write(out, "summary", value.summary);
    write(out, "status", value.status);
    write(out, "suggestedRecovery", value.suggestedRecovery);
    write(out, "signals", value.signals);
    write(out, "provenance", value.provenance);
    writeIfPresent(out, "collective", value.collective);
    return out;
}

WorkItemCardProjection Codec<WorkItemCardProjection>::decode(const Json& json) {
    expectObject(json);
    return WorkItemCardProjection{
        readRequired<WorkItemID>(json, "id"),
        readRequired<std::string>(json, "title"),
        readRequired<std::string>(json, "summary"),
        readRequired<WorkStatus>(json, "status"),
        readRequired<std::string>(json, "suggestedRecovery"),
        readRequired<std::vector<CardSignal>>(json, "signals"),
        readRequired<Provenance>(json, "provenance"),
        readOptional<CollectiveTaskCardPresentation>(json, "collective"),
    };
}

}  // namespace dovede::json
