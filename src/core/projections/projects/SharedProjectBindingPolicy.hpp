#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"

// How server projects are bound to local projects, worked out on values before the store
// writes anything: the local id of a server project, inserting or updating a binding with
// its catalog entry, bringing the bindings in line with a server listing, and finding the
// local projects a server project was created from that are now redundant. Pure.
namespace dovede::SharedProjectBindingPolicy {

using Bindings = std::vector<SharedWorkspaceProjectBinding>;

// The local project that stands for the server project: the one of the first binding that
// names it, when the catalog holds that project and it is not an introduction project;
// otherwise "shared." and the server project's UUID in lower case.
ProjectID localProjectID(const SharedWorkspaceProject& project, const Bindings& bindings,
                         const WorkspaceProjectCatalog& catalog);

// The bindings with the workspace's first project bound to `localProjectID`: other local
// ids bound to the same server project are dropped, the local id's own binding is replaced
// in place (keeping its cursor when it named the same server project) or appended with
// cursor 0. The workspace must have a project.
Bindings upserting(Bindings bindings, const SharedWorkspace& workspace, const ProjectID& localProjectID);

// The catalog with an entry for the local project: an existing entry takes the server
// project's name and update time and keeps everything else (a deletion too); a new one
// is opened at `now`. With `makeActive`, the local project becomes the active one.
WorkspaceProjectCatalog ensuringProject(WorkspaceProjectCatalog catalog, const ProjectID& localProjectID,
                                        const SharedWorkspaceProject& project, bool makeActive, Instant now);

// The list with the workspace of the same id replaced, or the workspace appended.
std::vector<SharedWorkspace> replacing(const SharedWorkspace& workspace, std::vector<SharedWorkspace> workspaces);

// A binding whose cursor was above what the server holds, reset to the server's latest.
struct SequenceSelfHeal {
    UUID serverProjectID;
    std::int64_t localCursor = 0;
    std::int64_t serverLatest = 0;
    friend bool operator==(const SequenceSelfHeal&, const SequenceSelfHeal&) = default;
};

struct MetadataRefresh {
    Bindings bindings;
    std::vector<SequenceSelfHeal> selfHeals;
};

// Names, role, board mode and event contract of every binding of a listed project taken
// from the listing, and no cursor left above its project's latest sequence.
MetadataRefresh refreshingMetadata(Bindings bindings, const std::vector<SharedWorkspace>& listing);

struct Reconciliation {
    Bindings bindings;
    WorkspaceProjectCatalog catalog;
    std::vector<SequenceSelfHeal> selfHeals;
};

// The metadata refresh, then the first project of every listed workspace that has one
// bound (unless it already is, with its catalog entry), one workspace after another as
// single upserts would. Workspaces missing from the listing keep their bindings.
Reconciliation reconciled(Bindings bindings, WorkspaceProjectCatalog catalog,
                          const std::vector<SharedWorkspace>& listing, Instant now);

// Whether the catalog project is the one the server project was created from on this
// computer: live, not an introduction project, the server's client project id, created
// less than a second apart.
bool isLocalOrigin(const WorkspaceProject& project, const SharedWorkspaceProject& serverProject);

// The local origins of listed server projects that are bound under another local id and
// that no binding names, once each, in listing order.
std::vector<ProjectID> redundantLocalOrigins(const Bindings& bindings, const std::vector<SharedWorkspace>& listing,
                                             const WorkspaceProjectCatalog& catalog);

// The project to open instead of the active one when the retired origins include it: the
// project bound to the server project made from it, else the first project still
// switchable once the origins are deleted; none when nothing remains.
std::optional<ProjectID> replacementForActive(const ProjectID& activeProjectID, const std::vector<ProjectID>& retiring,
                                              const WorkspaceProjectCatalog& catalog, const Bindings& bindings,
                                              const std::vector<SharedWorkspace>& listing, Instant now);

}  // namespace dovede::SharedProjectBindingPolicy
