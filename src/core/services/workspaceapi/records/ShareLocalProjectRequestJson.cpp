/*
 * Writes the share request as a JSON object by pairing its members with snake_case names. The
 * included upload codecs handle the nested project and events.
 */
#include "core/services/workspaceapi/records/ShareLocalProjectRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/services/workspaceapi/records/SharedEventUploadJson.hpp"
#include "core/services/workspaceapi/records/SharedProjectUploadJson.hpp"

namespace dovede::json {

namespace {
// Same order as `members`: the third name, "events", belongs to the third member.
constexpr auto shareLocalProjectRequestFields =
    fieldsOf<ShareLocalProjectRequest>("workspace_name", "project", "events", "producer_contract", "board_mode");
}  // namespace

Json Codec<ShareLocalProjectRequest>::encode(const ShareLocalProjectRequest& value) {
    return encodeFields(value, shareLocalProjectRequestFields);
}

}  // namespace dovede::json
