#include "core/models/workspace/WorkItemJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

// Tasks written by earlier versions lack the later fields, so those fall back to empty
// values; a present value of the wrong type still fails.
namespace {
constexpr auto workItemFields = std::tuple{
    field("id", &WorkItem::id),
    field("title", &WorkItem::title),
    field("summary", &WorkItem::summary),
    field("status", &WorkItem::status),
    fieldOrEmpty("dependencyIDs", &WorkItem::dependencyIDs),
    fieldOrEmpty("downstreamIDs", &WorkItem::downstreamIDs),
    fieldOrEmpty("affectedPersonIDs", &WorkItem::affectedPersonIDs),
    field("meetingID", &WorkItem::meetingID),
    fieldOrEmpty("suggestedRecovery", &WorkItem::suggestedRecovery),
    field("updatedAt", &WorkItem::updatedAt),
    fieldOrEmpty("dependencyEpisodeIDsV2", &WorkItem::dependencyEpisodeIDsV2),
};
}  // namespace

Json Codec<WorkItem>::encode(const WorkItem& value) { return encodeFields(value, workItemFields); }

WorkItem Codec<WorkItem>::decode(const Json& json) { return decodeFields<WorkItem>(json, workItemFields); }

WorkItem Codec<WorkItem>::decode(const TapeValue& json) { return decodeFields<WorkItem>(json, workItemFields); }

}  // namespace dovede::json
