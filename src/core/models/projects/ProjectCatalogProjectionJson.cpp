/*
 * Writes and reads the project list and its nested summaries and introductions key by key. The
 * catalog's codec relies on the summary's, which in turn relies on the introduction's. In each
 * decode the object check comes before the first key is read.
 */
#include "core/models/projects/ProjectCatalogProjectionJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: the summary and the catalog are built through their constructors, not as aggregates
namespace dovede::json {

Json Codec<ProjectIntroductionProjection>::encode(const ProjectIntroductionProjection& value) {
    Json out = Json::object();
    write(out, "version", value.version);
    writeIfPresent(out, "viewerPersonID", value.viewerPersonID);
    return out;
}

ProjectIntroductionProjection Codec<ProjectIntroductionProjection>::decode(const Json& json) {
    expectObject(json);
    // Filled by position: version first, then the person, as the struct declares them.
    return {readRequired<std::int64_t>(json, "version"), readOptional<PersonID>(json, "viewerPersonID")};
}

Json Codec<ProjectSummaryProjection>::encode(const ProjectSummaryProjection& value) {
    Json out = Json::object();
    write(out, "id", value.id);
    write(out, "name", value.name);
    write(out, "lastOpenedAt", value.lastOpenedAt);
    // A project without an introduction gets no key at all, and decode reads the missing key back
    // as absent.
    writeIfPresent(out, "introduction", value.introduction);
    writeIfPresent(out, "trackedContextItemIDs", value.trackedContextItemIDs);
    return out;
}

ProjectSummaryProjection Codec<ProjectSummaryProjection>::decode(const Json& json) {
    expectObject(json);
    // Starts empty and takes the values as stored. The rules of the constructor from
    // WorkspaceProject do not run here: the tracked identifiers are not sorted again, and the
    // viewer person is not worked out from the version.
    ProjectSummaryProjection summary;
    summary.id = readRequired<ProjectID>(json, "id");
    summary.name = readRequired<std::string>(json, "name");
    summary.lastOpenedAt = readRequired<Instant>(json, "lastOpenedAt");
    summary.introduction = readOptional<ProjectIntroductionProjection>(json, "introduction");
    summary.trackedContextItemIDs = readOptional<std::vector<WorkItemID>>(json, "trackedContextItemIDs");
    return summary;
}

Json Codec<ProjectCatalogProjection>::encode(const ProjectCatalogProjection& value) {
    Json out = Json::object();
    write(out, "projects", value.projects);
    write(out, "activeProjectID", value.activeProjectID);
    return out;
}

ProjectCatalogProjection Codec<ProjectCatalogProjection>::decode(const Json& json) {
    expectObject(json);
    ProjectCatalogProjection catalog;
    catalog.projects = readRequired<std::vector<ProjectSummaryProjection>>(json, "projects");
    // Required even when the list is empty, and not checked against the projects just read, so it
    // may name one that is not listed.
    catalog.activeProjectID = readRequired<ProjectID>(json, "activeProjectID");
    return catalog;
}

}  // namespace dovede::json
