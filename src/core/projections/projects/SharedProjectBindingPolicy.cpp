/*
 * Keeps the local catalog and its bindings in step with the workspaces the server lists.
 * `reconciled` is the main path: it refreshes the existing bindings, then picks a local project
 * for each workspace's first server project and adds the binding or catalog entry that is lacking.
 * `redundantLocalOrigins` finds local projects whose server counterpart is bound to a different
 * local project, and `replacementForActive` chooses what to open once such projects retire. The
 * functions take their inputs by value or const reference and return new values, so the caller
 * must store the results.
 */
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/projections/projects/ProjectSwitcherProjection.hpp"

namespace dovede::SharedProjectBindingPolicy {

namespace {

bool names(const SharedWorkspaceProjectBinding& binding, const UUID& workspaceID, const UUID& serverProjectID) {
    return binding.workspaceID == workspaceID && binding.serverProjectID == serverProjectID;
}

// The first binding of the workspace's project, or the end.
template <typename List>
auto firstBindingOf(List& bindings, const UUID& workspaceID, const UUID& serverProjectID) {
    return std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& binding) {
        return names(binding, workspaceID, serverProjectID);
    });
}

}  // namespace

ProjectID localProjectID(const SharedWorkspaceProject& project, const Bindings& bindings,
                         const WorkspaceProjectCatalog& catalog) {
    const auto bound = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& binding) {
        // The match is on the server project's id alone; the workspace is not compared.
        return binding.serverProjectID == project.id;
    });
    if (bound != bindings.end()) {
        const WorkspaceProject* local = catalog.project(bound->localProjectID);
        // A binding counts only while its local project is in the catalog and is not an
        // introduction. Otherwise the canonical id derived from the server project is used, so
        // repeated calls give the same answer.
        if (local && !local->isIntroduction()) return bound->localProjectID;
    }
    return SharedWorkspaceProjectBinding::canonicalLocalProjectID(project.id);
}

Bindings upserting(Bindings bindings, const SharedWorkspace& workspace, const ProjectID& localProjectID) {
    // The workspace must have at least one project, as `front()` on an empty vector is undefined.
    // `reconciled` skips empty workspaces before calling.
    const SharedWorkspaceProject& project = workspace.projects.front();
    std::int64_t cursor = 0;
    for (const auto& binding : bindings) {
        // The cursor carries over only if the same local project was already bound to this server
        // project. If the binding moves from local project A at sequence 40 to B, B starts at 0,
        // because A's progress says nothing about what B holds.
        if (binding.localProjectID == localProjectID && names(binding, workspace.id, project.id)) {
            cursor = binding.lastServerSequence;
            break;
        }
    }
    SharedWorkspaceProjectBinding made(localProjectID, workspace.id, project.id, workspace.name, project.name,
                                       workspace.role, cursor, project.boardMode, project.eventContractVersion);
    // Bindings of this server project to other local projects go first, so it does not stay tied
    // to two of them. The search below has to follow, since erasing shifts elements and
    // invalidates iterators.
    std::erase_if(bindings, [&](const SharedWorkspaceProjectBinding& binding) {
        return names(binding, workspace.id, project.id) && binding.localProjectID != localProjectID;
    });
    // The local project's first binding is replaced whatever server project it named before.
    const auto own = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& binding) {
        return binding.localProjectID == localProjectID;
    });
    if (own != bindings.end()) {
        *own = std::move(made);
    } else {
        bindings.push_back(std::move(made));
    }
    return bindings;
}

WorkspaceProjectCatalog ensuringProject(WorkspaceProjectCatalog catalog, const ProjectID& localProjectID,
                                        const SharedWorkspaceProject& project, bool makeActive, Instant now) {
    const auto found = std::find_if(catalog.projects.begin(), catalog.projects.end(),
                                    [&](const WorkspaceProject& entry) { return entry.id == localProjectID; });
    if (found != catalog.projects.end()) {
        // Only the name and the update time follow the server here; the entry's creation date and
        // other fields keep their local values.
        found->name = project.name;
        found->updatedAt = project.updatedAt;
    } else {
        catalog.projects.push_back(WorkspaceProject{localProjectID, project.name, project.createdAt, project.updatedAt,
                                                    now, std::nullopt, std::nullopt, std::nullopt});
    }
    if (makeActive) catalog.activeProjectID = localProjectID;
    return catalog;
}

std::vector<SharedWorkspace> replacing(const SharedWorkspace& workspace, std::vector<SharedWorkspace> workspaces) {
    // A known workspace is replaced at its place, so the list keeps its order; a new one goes to
    // the end.
    const auto found = std::find_if(workspaces.begin(), workspaces.end(),
                                    [&](const SharedWorkspace& listed) { return listed.id == workspace.id; });
    if (found != workspaces.end()) {
        *found = workspace;
    } else {
        workspaces.push_back(workspace);
    }
    return workspaces;
}

MetadataRefresh refreshingMetadata(Bindings bindings, const std::vector<SharedWorkspace>& listing) {
    std::vector<SequenceSelfHeal> selfHeals;
    for (const auto& workspace : listing) {
        for (const auto& project : workspace.projects) {
            const auto found = firstBindingOf(bindings, workspace.id, project.id);
            // Projects without a binding are passed over here; `reconciled` creates bindings
            // afterwards.
            if (found == bindings.end()) continue;
            found->role = workspace.role;
            found->workspaceName = workspace.name;
            found->projectName = project.name;
            found->boardMode = project.boardMode;
            found->eventContractVersion = project.eventContractVersion;
            // A cursor above the server's latest would make every later fetch skip the
            // events the server numbers from there: start again at the server's latest.
            if (found->lastServerSequence > project.latestSequence) {
                // The old cursor is recorded before it is overwritten. With a cursor of 120 and a
                // latest sequence of 90, the record holds both numbers and the cursor becomes 90.
                // A cursor at or below the latest stays as it is.
                selfHeals.push_back(SequenceSelfHeal{project.id, found->lastServerSequence, project.latestSequence});
                found->lastServerSequence = project.latestSequence;
            }
        }
    }
    return MetadataRefresh{std::move(bindings), std::move(selfHeals)};
}

Reconciliation reconciled(Bindings bindings, WorkspaceProjectCatalog catalog,
                          const std::vector<SharedWorkspace>& listing, Instant now) {
    // The refresh covers every listed project that has a binding, while the loop below handles
    // just the first project of each workspace.
    MetadataRefresh refreshed = refreshingMetadata(std::move(bindings), listing);
    Reconciliation result{std::move(refreshed.bindings), std::move(catalog), std::move(refreshed.selfHeals)};
    for (const auto& workspace : listing) {
        if (workspace.projects.empty()) continue;
        const SharedWorkspaceProject& project = workspace.projects.front();
        // This reads `result`, not the inputs, so bindings and projects added for earlier
        // workspaces count for later ones.
        const ProjectID local = localProjectID(project, result.bindings, result.catalog);
        const bool bound = std::any_of(result.bindings.begin(), result.bindings.end(),
                                       [&](const SharedWorkspaceProjectBinding& binding) {
                                           return binding.localProjectID == local &&
                                                  names(binding, workspace.id, project.id);
                                       });
        // Both halves must exist to skip: a binding whose catalog entry is gone gets the entry
        // again. A second run on the same listing finds both and adds nothing.
        if (bound && result.catalog.project(local)) continue;
        result.bindings = upserting(std::move(result.bindings), workspace, local);
        // Passing false leaves the active project alone, so a listing that brings new projects
        // does not switch what is open.
        result.catalog = ensuringProject(std::move(result.catalog), local, project, false, now);
    }
    return result;
}

bool isLocalOrigin(const WorkspaceProject& project, const SharedWorkspaceProject& serverProject) {
    // The matching client id must be backed by creation times less than one second apart, in
    // either direction: 0.4 seconds passes, exactly 1 does not.
    return !project.deletedAt && !project.introductionVersion && project.id == serverProject.clientProjectID &&
           std::abs(serverProject.createdAt.secondsSince(project.createdAt)) < 1;
}

std::vector<ProjectID> redundantLocalOrigins(const Bindings& bindings, const std::vector<SharedWorkspace>& listing,
                                             const WorkspaceProjectCatalog& catalog) {
    std::unordered_set<ProjectID> boundIDs;
    for (const auto& binding : bindings) boundIDs.insert(binding.localProjectID);
    std::vector<ProjectID> retiring;
    for (const auto& workspace : listing) {
        for (const auto& project : workspace.projects) {
            const auto binding = firstBindingOf(bindings, workspace.id, project.id);
            if (binding == bindings.end()) continue;
            const ProjectID& origin = project.clientProjectID;
            // An origin that has any binding is still in use for a shared project and must not
            // retire, even if that binding belongs to another workspace.
            if (binding->localProjectID == origin || boundIDs.contains(origin)) continue;
            const WorkspaceProject* local = catalog.project(origin);
            if (!local || !isLocalOrigin(*local, project)) continue;
            // Two server projects can name the same origin; it is listed once.
            if (std::find(retiring.begin(), retiring.end(), origin) == retiring.end()) retiring.push_back(origin);
        }
    }
    return retiring;
}

std::optional<ProjectID> replacementForActive(const ProjectID& activeProjectID, const std::vector<ProjectID>& retiring,
                                              const WorkspaceProjectCatalog& catalog, const Bindings& bindings,
                                              const std::vector<SharedWorkspace>& listing, Instant now) {
    // The deletions are marked on a copy, so the choice is made as if the retirement had happened
    // while the caller's catalog stays unchanged.
    WorkspaceProjectCatalog afterwards = catalog;
    for (auto& project : afterwards.projects) {
        if (std::find(retiring.begin(), retiring.end(), project.id) != retiring.end()) project.deletedAt = now;
    }
    const std::vector<WorkspaceProject> switchable =
        ProjectSwitcherProjection::switchableProjects(afterwards.recentsFirstProjects(), bindings, listing);
    const auto isSwitchable = [&](const ProjectID& id) {
        return std::any_of(switchable.begin(), switchable.end(),
                           [&](const WorkspaceProject& project) { return project.id == id; });
    };
    // The first choice is the local project bound to the server project that was made from the
    // active one, so the user stays in the same work.
    for (const auto& workspace : listing) {
        const auto made = std::find_if(workspace.projects.begin(), workspace.projects.end(),
                                       [&](const SharedWorkspaceProject& project) {
                                           return project.clientProjectID == activeProjectID;
                                       });
        if (made == workspace.projects.end()) continue;
        const auto binding =
            std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& candidate) {
                return candidate.serverProjectID == made->id;
            });
        if (binding != bindings.end() && isSwitchable(binding->localProjectID)) return binding->localProjectID;
        // Only the first workspace with a match is tried. If its binding is absent or its local
        // project cannot be switched to, the first switchable project is taken.
        break;
    }
    if (switchable.empty()) return std::nullopt;
    return switchable.front().id;
}

}  // namespace dovede::SharedProjectBindingPolicy
