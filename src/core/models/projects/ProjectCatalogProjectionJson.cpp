#include "core/models/projects/ProjectCatalogProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto projectIntroductionProjectionFields =
    fieldsOf<ProjectIntroductionProjection>("version", "viewerPersonID");
constexpr auto projectSummaryProjectionFields = fieldsOf<ProjectSummaryProjection>(
    "id", "name", "lastOpenedAt", "introduction", "trackedContextItemIDs");
constexpr auto projectCatalogProjectionFields = fieldsOf<ProjectCatalogProjection>("projects", "activeProjectID");
}  // namespace

Json Codec<ProjectIntroductionProjection>::encode(const ProjectIntroductionProjection& value) {
    return encodeFields(value, projectIntroductionProjectionFields);
}

ProjectIntroductionProjection Codec<ProjectIntroductionProjection>::decode(const Json& json) {
    return decodeFields<ProjectIntroductionProjection>(json, projectIntroductionProjectionFields);
}

Json Codec<ProjectSummaryProjection>::encode(const ProjectSummaryProjection& value) {
    return encodeFields(value, projectSummaryProjectionFields);
}

ProjectSummaryProjection Codec<ProjectSummaryProjection>::decode(const Json& json) {
    return decodeFields<ProjectSummaryProjection>(json, projectSummaryProjectionFields);
}

Json Codec<ProjectCatalogProjection>::encode(const ProjectCatalogProjection& value) {
    return encodeFields(value, projectCatalogProjectionFields);
}

ProjectCatalogProjection Codec<ProjectCatalogProjection>::decode(const Json& json) {
    return decodeFields<ProjectCatalogProjection>(json, projectCatalogProjectionFields);
}

}  // namespace dovede::json
