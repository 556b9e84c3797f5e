/*
 * Maps a card projection to JSON and back through one shared field table, so both directions use
 * the same keys.
 */
#include "core/models/board/WorkItemCardProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/board/CardSignalJson.hpp"
#include "core/models/board/CollectiveTaskCardPresentationJson.hpp"
#include "core/models/workspace/ProvenanceJson.hpp"
#include "core/models/workspace/WorkStatusJson.hpp"

namespace dovede::json {

namespace {
// The names stand in the same order as the tuple WorkItemCardProjection::members, eight on each
// side. A member added, removed or moved there needs the same change here.
constexpr auto workItemCardProjectionFields = fieldsOf<WorkItemCardProjection>(
    "id",
    "title",
    "summary",
    "status",
    "suggestedRecovery",
    "signals",
    "provenance",
    "collective");
}  // namespace

Json Codec<WorkItemCardProjection>::encode(const WorkItemCardProjection& value) { return encodeFields(value, workItemCardProjectionFields); }

WorkItemCardProjection Codec<WorkItemCardProjection>::decode(const Json& json) { return decodeFields<WorkItemCardProjection>(json, workItemCardProjectionFields); }

}  // namespace dovede::json
