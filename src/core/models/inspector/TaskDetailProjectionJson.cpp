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
