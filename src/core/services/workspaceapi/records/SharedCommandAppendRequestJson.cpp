#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/sync/DecisionBasisJson.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedCommandAppendRequestFields =
    fieldsOf<SharedCommandAppendRequest>("base_sequence", "command", "producer_contract");
}  // namespace

Json Codec<SharedCommandAppendRequest>::encode(const SharedCommandAppendRequest& value) {
    Json out = encodeFields(value, sharedCommandAppendRequestFields);
    // Only a decision carries one: an append without reads as every server has read it.
    if (value.basis) out["basis"] = Codec<DecisionBasis>::encode(*value.basis);
    return out;
}

}  // namespace dovede::json
