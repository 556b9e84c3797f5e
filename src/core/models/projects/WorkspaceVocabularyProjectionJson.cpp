#include "core/models/projects/WorkspaceVocabularyProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

Json Codec<WorkspaceVocabularyProjection>::encode(const WorkspaceVocabularyProjection& value) {
    Json out = Json::object();
    write(out, "blockerKindOptions", value.blockerKindOptions);
    write(out, "personCandidates", value.personCandidates);
    return out;
}

WorkspaceVocabularyProjection Codec<WorkspaceVocabularyProjection>::decode(const Json& json) {
    expectObject(json);
    return WorkspaceVocabularyProjection{
        readRequired<std::vector<BlockerKindOptionProjection>>(json, "blockerKindOptions"),
        readRequired<std::vector<PersonReferenceProjection>>(json, "personCandidates"),
    };
}

}  // namespace dovede::json
