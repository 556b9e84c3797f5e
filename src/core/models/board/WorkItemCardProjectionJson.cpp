#include "core/models/board/WorkItemCardProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/board/CardSignalJson.hpp"
#include "core/models/board/CollectiveTaskCardPresentationJson.hpp"
#include "core/models/workspace/ProvenanceJson.hpp"
#include "core/models/workspace/WorkStatusJson.hpp"

namespace dovede::json {

namespace {
constexpr auto workItemCardProjectionFields = std::tuple{
    field("id", &WorkItemCardProjection::id),
    field("title", &WorkItemCardProjection::title),
    field("summary", &WorkItemCardProjection::summary),
    field("status", &WorkItemCardProjection::status),
    field("suggestedRecovery", &WorkItemCardProjection::suggestedRecovery),
    field("signals", &WorkItemCardProjection::signals),
    field("provenance", &WorkItemCardProjection::provenance),
    field("collective", &WorkItemCardProjection::collective),
};
}  // namespace

Json Codec<WorkItemCardProjection>::encode(const WorkItemCardProjection& value) { return encodeFields(value, workItemCardProjectionFields); }

WorkItemCardProjection Codec<WorkItemCardProjection>::decode(const Json& json) { return decodeFields<WorkItemCardProjection>(json, workItemCardProjectionFields); }

}  // namespace dovede::json
