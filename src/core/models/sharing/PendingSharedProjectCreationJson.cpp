#include "core/models/sharing/PendingSharedProjectCreationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto pendingSharedProjectCreationFields = std::tuple{
    field("normalizedName", &PendingSharedProjectCreation::normalizedName),
    field("boardMode", &PendingSharedProjectCreation::boardMode),
    field("clientCreationID", &PendingSharedProjectCreation::clientCreationID),
    field("serverWorkspaceID", &PendingSharedProjectCreation::serverWorkspaceID),
    field("serverProjectID", &PendingSharedProjectCreation::serverProjectID),
    field("ownerTeamID", &PendingSharedProjectCreation::ownerTeamID),
};
}  // namespace

Json Codec<PendingSharedProjectCreation>::encode(const PendingSharedProjectCreation& value) { return encodeFields(value, pendingSharedProjectCreationFields); }

PendingSharedProjectCreation Codec<PendingSharedProjectCreation>::decode(const Json& json) { return decodeFields<PendingSharedProjectCreation>(json, pendingSharedProjectCreationFields); }

}  // namespace dovede::json
