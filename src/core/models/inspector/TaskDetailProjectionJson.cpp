/*
 * Reads and writes the whole detail of a task through one field table. The included codec headers
 * cover the nested rows, options and blocker detail.
 */
#include "core/models/inspector/TaskDetailProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/assumptions/AssumptionRowProjectionJson.hpp"
#include "core/models/blockers/BlockerDetailProjectionJson.hpp"
#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"
#include "core/models/inspector/RelatedWorkItemProjectionJson.hpp"

namespace dovede::json {

namespace {
// The names follow the order of the type's `members` tuple. "dependencies", "downstream" and
// "unblockedBy" name lists of the same type, so exchanging two of them would compile and file the
// rows under the wrong key.
constexpr auto taskDetailProjectionFields = fieldsOf<TaskDetailProjection>(
    "id",
    "blocker",
    "blockerKindOptions",
    "affectedPeople",
    "personCandidates",
    "dependencies",
    "downstream",
    "unblocks",
    "unblockedBy",
    "assumptions");
}  // namespace

Json Codec<TaskDetailProjection>::encode(const TaskDetailProjection& value) { return encodeFields(value, taskDetailProjectionFields); }

TaskDetailProjection Codec<TaskDetailProjection>::decode(const Json& json) { return decodeFields<TaskDetailProjection>(json, taskDetailProjectionFields); }

}  // namespace dovede::json
