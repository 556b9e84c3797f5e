/*
 * Converts the choices of a task editor to JSON and back through one shared field table; the
 * included codecs cover the option and person entries inside the two lists.
 */
#include "core/models/projects/WorkspaceVocabularyProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

namespace {
// The names follow the order of `WorkspaceVocabularyProjection::members`, so a change to one calls
// for the same change to the other.
constexpr auto workspaceVocabularyProjectionFields =
    fieldsOf<WorkspaceVocabularyProjection>("blockerKindOptions", "personCandidates");
}  // namespace

Json Codec<WorkspaceVocabularyProjection>::encode(const WorkspaceVocabularyProjection& value) {
    return encodeFields(value, workspaceVocabularyProjectionFields);
}

WorkspaceVocabularyProjection Codec<WorkspaceVocabularyProjection>::decode(const Json& json) {
    return decodeFields<WorkspaceVocabularyProjection>(json, workspaceVocabularyProjectionFields);
}

}  // namespace dovede::json
