/*
 * Encodes and decodes dependency relationships and the deltas that hold them. For each type, the
 * Json and TapeValue decoders forward to one template, so both inputs are read by the same rules.
 */
#include "core/models/blockers/WorkItemDependencyDeltaV2Json.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/blockers/DependencyRelationshipV2Json.hpp"

// Deltas are read back exactly as stored: any schema version, lists in stored order.
// hand-written: the delta and its relationships are built through their checking constructors, read through accessors
namespace dovede::json {

Json Codec<DependencyRelationshipV2>::encode(const DependencyRelationshipV2& value) {
    Json out = Json::object();
    // Without an episode the key is left out, and the decoder reads it as optional to match.
    writeIfPresent(out, "episodeID", value.episodeID());
    write(out, "targetWorkItemID", value.targetWorkItemID());
    return out;
}

namespace {
template <JsonValue V>
DependencyRelationshipV2 decodeDependencyRelationshipV2Value(const V& json) {
    expectObject(json);
    auto episodeID = readOptional<RelianceEpisodeID>(json, "episodeID");
    return DependencyRelationshipV2(std::move(episodeID), readRequired<WorkItemID>(json, "targetWorkItemID"));
}
}  // namespace

DependencyRelationshipV2 Codec<DependencyRelationshipV2>::decode(const Json& json) { return decodeDependencyRelationshipV2Value(json); }

DependencyRelationshipV2 Codec<DependencyRelationshipV2>::decode(const TapeValue& json) { return decodeDependencyRelationshipV2Value(json); }

Json Codec<WorkItemDependencyDeltaV2>::encode(const WorkItemDependencyDeltaV2& value) {
    Json out = Json::object();
    // The version the delta carries is written, not a fixed 2, so a delta read as version 1 is
    // written as version 1 again.
    write(out, "schemaVersion", value.schemaVersion());
    write(out, "sourceWorkItemID", value.sourceWorkItemID());
    write(out, "added", value.added());
    write(out, "removed", value.removed());
    return out;
}

namespace {
template <JsonValue V>
WorkItemDependencyDeltaV2 decodeWorkItemDependencyDeltaV2Value(const V& json) {
    expectObject(json);
    // Reading into locals fixes the order of the reads. As arguments of one call they could run in
    // any order, and which of several bad fields is met first would vary.
    auto schemaVersion = readRequired<std::int64_t>(json, "schemaVersion");
    auto sourceWorkItemID = readRequired<WorkItemID>(json, "sourceWorkItemID");
    auto added = readRequired<std::vector<DependencyRelationshipV2>>(json, "added");
    auto removed = readRequired<std::vector<DependencyRelationshipV2>>(json, "removed");
    // The public constructor would not do here: given a version 1 delta with targets "b", "a", it
    // would yield version 2 with "a", "b", and the result would no longer equal the delta that was
    // encoded.
    return WorkItemDependencyDeltaV2::stored(schemaVersion, std::move(sourceWorkItemID), std::move(added),
                                             std::move(removed));
}
}  // namespace

WorkItemDependencyDeltaV2 Codec<WorkItemDependencyDeltaV2>::decode(const Json& json) { return decodeWorkItemDependencyDeltaV2Value(json); }

WorkItemDependencyDeltaV2 Codec<WorkItemDependencyDeltaV2>::decode(const TapeValue& json) { return decodeWorkItemDependencyDeltaV2Value(json); }

}  // namespace dovede::json
