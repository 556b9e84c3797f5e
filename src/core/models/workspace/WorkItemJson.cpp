#include "core/models/workspace/WorkItemJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

// Tasks written by earlier versions lack the later fields, so those fall back to empty
// values; a present value of the wrong type still fails.
namespace {
constexpr auto workItemFields = fieldsOf<WorkItem>(
    "id",
    "title",
    "summary",
    "status",
    keyOrEmpty("dependencyIDs"),
    keyOrEmpty("downstreamIDs"),
    keyOrEmpty("affectedPersonIDs"),
    "meetingID",
    keyOrEmpty("suggestedRecovery"),
    "updatedAt",
    keyOrEmpty("dependencyEpisodeIDsV2"));
}  // namespace

Json Codec<WorkItem>::encode(const WorkItem& value) { return encodeFields(value, workItemFields); }

WorkItem Codec<WorkItem>::decode(const Json& json) { return decodeFields<WorkItem>(json, workItemFields); }

WorkItem Codec<WorkItem>::decode(const TapeValue& json) { return decodeFields<WorkItem>(json, workItemFields); }

}  // namespace dovede::json
