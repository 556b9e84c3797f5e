// What is owed to a shared project that can no longer be opened is handed back.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/projections/sync/StrandedHandBackPresentation.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"

namespace dovede {

void ProjectsStore::settleWritesOfEndedBindings() {
    SharedEditSession& session = sharedBoard_.sharedEditSession();
    const auto owing = session.projectsOwing();
    if (owing.empty()) return;
    std::unordered_set<ProjectID> open;
    for (const auto& project : switchableProjects()) open.insert(project.id);
    // The project the window still shows is settled once the window has left it (the load
    // that hears it is deleted leaves it, then hands back what was owed to it): handed back
    // while it is shown, a text would go back into the place it was typed in there, and
    // that place goes with the project.
    open.insert(port_.activeProjectID());
    for (const auto& projectID : owing) {
        if (open.contains(projectID)) continue;
        const auto binding = port_.sharedProjectBinding(projectID);
        const bool deleted =
            binding && std::ranges::any_of(port_.sharedWorkspaces(), [&](const SharedWorkspace& workspace) {
                return workspace.id == binding->workspaceID && workspace.deletedAt;
            });
        (void)session.settleEndedBinding(projectID, std::string(deleted ? StrandedSharedWrites::deletedSentence
                                                                        : StrandedSharedWrites::goneSentence));
    }
}

std::vector<SharedEditHandBackNotice> ProjectsStore::strandedHandBacks() const {
    std::unordered_set<ProjectID> open;
    for (const auto& project : switchableProjects()) open.insert(project.id);
    // The names still known: the catalog's, else the listing's through the binding.
    std::unordered_map<ProjectID, std::string> names;
    for (const auto& binding : port_.sharedProjectBindings()) {
        for (const auto& workspace : port_.sharedWorkspaces()) {
            if (workspace.id == binding.workspaceID) names[binding.localProjectID] = workspace.name;
        }
    }
    for (const auto& project : port_.projects()) names[project.id] = project.name;
    return StrandedHandBackPresentation::notices(sharedBoard_.sharedEditHandBacks(), open, names);
}

}  // namespace dovede
