/*
 * Answers questions about a list of local projects and builds new lists, without changing the one
 * it is called on: which project is active, which are live, which can be restored and which have
 * run out of time. The end of the restore window is worked out in restorableUntil alone;
 * isRestorable, lifecycle and the expiry query all go through it, so they agree on the boundary.
 * The current time is passed in by the caller, and no clock is read here.
 */
#include "core/models/projects/WorkspaceProjectCatalog.hpp"

#include <algorithm>

#include "core/support/text/LocalizedText.hpp"

namespace dovede {

std::optional<Instant> WorkspaceProject::restorableUntil() const {
    if (!deletedAt) return std::nullopt;
    // A deletion at second 1,000 gives a window that ends at second 130,600.
    return deletedAt->addingSeconds(WorkspaceProjectCatalog::deletionRetention);
}

bool WorkspaceProject::isRestorable(Instant now) const {
    auto until = restorableUntil();
    // At the exact end of the window this is already false, and expiredDeletedProjectIDs accepts
    // the project from that same instant, so no moment falls into both or neither.
    return until && *until > now;
}

WorkspaceProjectCatalog WorkspaceProjectCatalog::initial(Instant at) {
    WorkspaceProject project{ProjectID(std::string(defaultProjectID)), std::string(defaultProjectName), at, at, at};
    return WorkspaceProjectCatalog{{project}, project.id};
}

WorkspaceProjectCatalog WorkspaceProjectCatalog::introduction(ProjectID id, Instant at, std::int64_t version) {
    WorkspaceProject project{id, "Start Here", at, at, at, std::nullopt, version};
    return WorkspaceProjectCatalog{{project}, std::move(id)};
}

WorkspaceLifecycle WorkspaceProjectCatalog::lifecycle(const WorkspaceProject& project) {
    if (!project.deletedAt) return WorkspaceLifecycle::live();
    // restorableUntil is empty only when deletedAt is, which the line above has ruled out.
    return WorkspaceLifecycle::deleted(*project.deletedAt, std::nullopt, *project.restorableUntil());
}

std::optional<WorkspaceProject> WorkspaceProjectCatalog::activeProject() const {
    if (const auto* found = project(activeProjectID)) return *found;
    return std::nullopt;
}

// The pointer leads into `projects`, so changing that vector can invalidate it; activeProject
// hands out a copy instead.
const WorkspaceProject* WorkspaceProjectCatalog::project(const ProjectID& id) const {
    auto it = std::find_if(projects.begin(), projects.end(), [&](const auto& p) { return p.id == id; });
    return it == projects.end() ? nullptr : &*it;
}

std::vector<WorkspaceProject> WorkspaceProjectCatalog::recentsFirstProjects() const {
    std::vector<WorkspaceProject> live;
    for (const auto& project : projects) {
        if (!project.isDeleted()) live.push_back(project);
    }
    std::stable_sort(live.begin(), live.end(), [](const WorkspaceProject& a, const WorkspaceProject& b) {
        if (a.lastOpenedAt != b.lastOpenedAt) return a.lastOpenedAt > b.lastOpenedAt;
        return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
    return live;
}

std::vector<WorkspaceProject> WorkspaceProjectCatalog::deletedProjects(Instant now) const {
    std::vector<WorkspaceProject> restorable;
    for (const auto& project : projects) {
        if (project.isRestorable(now)) restorable.push_back(project);
    }
    // The comparison can dereference deletedAt because isRestorable let in deleted projects only.
    std::stable_sort(restorable.begin(), restorable.end(),
                     [](const WorkspaceProject& a, const WorkspaceProject& b) { return *a.deletedAt > *b.deletedAt; });
    return restorable;
}

std::vector<ProjectID> WorkspaceProjectCatalog::expiredDeletedProjectIDs(
    Instant now, const std::unordered_set<ProjectID>& protectedIDs) const {
    std::vector<ProjectID> expired;
    for (const auto& project : projects) {
        auto until = project.restorableUntil();
        if (!until || *until > now) continue;
        if (project.id == activeProjectID || project.id.rawValue == defaultProjectID) continue;
        if (protectedIDs.contains(project.id)) continue;
        expired.push_back(project.id);
    }
    return expired;
}

WorkspaceProjectCatalog WorkspaceProjectCatalog::retiringDemoProjects(Instant at) const {
    WorkspaceProjectCatalog retired = *this;
    for (auto& project : retired.projects) {
        // Projects deleted earlier keep their first deletion time, so retiring doesn't lengthen
        // their restore window. activeProjectID stays as it was and may name a project deleted
        // here.
        if (project.isIntroduction() && !project.isDeleted()) {
            project.deletedAt = at;
            project.updatedAt = at;
        }
    }
    return retired;
}

}  // namespace dovede
