/*
 * Turns a pending shared-project creation into JSON and back, with one table of keys driving both
 * directions so that they cannot drift apart.
 */
#include "core/models/sharing/PendingSharedProjectCreationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keys pair by position with PendingSharedProjectCreation::members, so both lists must keep the
// same order.
constexpr auto pendingSharedProjectCreationFields = fieldsOf<PendingSharedProjectCreation>(
    "normalizedName",
    "boardMode",
    "clientCreationID",
    "serverWorkspaceID",
    "serverProjectID",
    "ownerTeamID");
}  // namespace

Json Codec<PendingSharedProjectCreation>::encode(const PendingSharedProjectCreation& value) { return encodeFields(value, pendingSharedProjectCreationFields); }

PendingSharedProjectCreation Codec<PendingSharedProjectCreation>::decode(const Json& json) { return decodeFields<PendingSharedProjectCreation>(json, pendingSharedProjectCreationFields); }

}  // namespace dovede::json
