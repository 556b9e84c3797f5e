/*
 * Builds the project list's view model from the stored catalog, turning each project into a
 * summary in the order the catalog returns.
 */
#include "core/models/projects/ProjectCatalogProjection.hpp"

#include <algorithm>

namespace dovede {

ProjectSummaryProjection::ProjectSummaryProjection(const WorkspaceProject& project)
    : id(project.id), name(project.name), lastOpenedAt(project.lastOpenedAt) {
    if (project.introductionVersion) {
        ProjectIntroductionProjection shown{*project.introductionVersion, std::nullopt};
        // Version 1 gets the fixed viewer person; version 2, say, keeps the version but no person.
        if (*project.introductionVersion == 1) shown.viewerPersonID = PersonID(std::string(introductionViewerPersonID));
        introduction = shown;
    }
    // A missing set and an empty one both leave the field absent.
    if (project.trackedContextItemIDs && !project.trackedContextItemIDs->empty()) {
        std::vector<WorkItemID> sorted(project.trackedContextItemIDs->begin(), project.trackedContextItemIDs->end());
        // Compares as text, not by number: "item-10" comes before "item-2".
        std::sort(sorted.begin(), sorted.end(),
                  [](const WorkItemID& a, const WorkItemID& b) { return a.rawValue < b.rawValue; });
        trackedContextItemIDs = std::move(sorted);
    }
}

ProjectCatalogProjection::ProjectCatalogProjection(const WorkspaceProjectCatalog& catalog)
    : activeProjectID(catalog.activeProjectID) {
    // Keeps the order it is given; there is no sorting here.
    for (const auto& project : catalog.recentsFirstProjects()) projects.emplace_back(project);
}

}  // namespace dovede
