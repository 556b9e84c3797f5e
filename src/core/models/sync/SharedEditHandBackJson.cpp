/*
 * Converts a hand-back to and from JSON through one key table.
 */
#include "core/models/sync/SharedEditHandBackJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"

namespace dovede::json {

namespace {
// Keys pair with `SharedEditHandBack::members` by position, so both lists must change together.
// Title and summary share a type, so the compiler would not notice them swapped.
constexpr auto sharedEditHandBackFields = fieldsOf<SharedEditHandBack>(
    "id",
    "itemID",
    "title",
    "summary",
    "blockerWhat",
    "message",
    "projectID",
    "command");
}  // namespace

Json Codec<SharedEditHandBack>::encode(const SharedEditHandBack& value) { return encodeFields(value, sharedEditHandBackFields); }

SharedEditHandBack Codec<SharedEditHandBack>::decode(const Json& json) { return decodeFields<SharedEditHandBack>(json, sharedEditHandBackFields); }

}  // namespace dovede::json
