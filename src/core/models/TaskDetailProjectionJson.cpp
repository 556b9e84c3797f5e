#include "core/models/TaskDetailProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/AssumptionRowProjectionJson.hpp"
#include "core/models/BlockerDetailProjectionJson.hpp"
#include "core/models/BlockerKindOptionProjectionJson.hpp"
#include "core/models/PersonReferenceProjectionJson.hpp"
#include "core/models/RelatedWorkItemProjectionJson.hpp"

namespace dovede::json {

namespace {
constexpr auto taskDetailProjectionFields = std::tuple{
    field("id", &TaskDetailProjection::id),
    field("blocker", &TaskDetailProjection::blocker),
    field("blockerKindOptions", &TaskDetailProjection::blockerKindOptions),
    field("affectedPeople", &TaskDetailProjection::affectedPeople),
    field("personCandidates", &TaskDetailProjection::personCandidates),
    field("dependencies", &TaskDetailProjection::dependencies),
    field("downstream", &TaskDetailProjection::downstream),
    field("unblocks", &TaskDetailProjection::unblocks),
    field("unblockedBy", &TaskDetailProjection::unblockedBy),
    field("assumptions", &TaskDetailProjection::assumptions),
};
}  // namespace

Json Codec<TaskDetailProjection>::encode(const TaskDetailProjection& value) { return encodeFields(value, taskDetailProjectionFields); }

TaskDetailProjection Codec<TaskDetailProjection>::decode(const Json& json) { return decodeFields<TaskDetailProjection>(json, taskDetailProjectionFields); }

}  // namespace dovede::json
