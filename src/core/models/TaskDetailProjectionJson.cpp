#include "core/models/TaskDetailProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/AssumptionRowProjectionJson.hpp"
#include "core/models/BlockerDetailProjectionJson.hpp"
#include "core/models/BlockerKindOptionProjectionJson.hpp"
#include "core/models/PersonReferenceProjectionJson.hpp"
#include "core/models/RelatedWorkItemProjectionJson.hpp"

namespace dovede::json {

Json Codec<TaskDetailProjection>::encode(const TaskDetailProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    writeIfPresent(out, "blocker", value.blocker);
    write(out, "blockerKindOptions", value.blockerKindOptions);
    write(out, "affectedPeople", value.affectedPeople);
    write(out, "personCandidates", value.personCandidates);
    write(out, "dependencies", value.dependencies);
    write(out, "downstream", value.downstream);
    writeIfPresent(out, "unblocks", value.unblocks);
    write(out, "unblockedBy", value.unblockedBy);
    write(out, "assumptions", value.assumptions);
    return out;
}

TaskDetailProjection Codec<TaskDetailProjection>::decode(const Json& json) {
    expectObject(json);
    return TaskDetailProjection{
        readRequired<WorkItemID>(json, "id"),
        readOptional<BlockerDetailProjection>(json, "blocker"),
        readRequired<std::vector<BlockerKindOptionProjection>>(json, "blockerKindOptions"),
        readRequired<std::vector<PersonReferenceProjection>>(json, "affectedPeople"),
        readRequired<std::vector<PersonReferenceProjection>>(json, "personCandidates"),
        readRequired<std::vector<RelatedWorkItemProjection>>(json, "dependencies"),
        readRequired<std::vector<RelatedWorkItemProjection>>(json, "downstream"),
        readOptional<RelatedWorkItemProjection>(json, "unblocks"),
        readRequired<std::vector<RelatedWorkItemProjection>>(json, "unblockedBy"),
        readRequired<std::vector<AssumptionRowProjection>>(json, "assumptions"),
    };
}

}  // namespace dovede::json
