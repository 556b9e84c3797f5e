// The selection lookups: the selected task and assumption as the snapshot holds them.
#include <algorithm>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

std::optional<WorkItem> WorkspaceStore::selectedItem() const {
    if (!presentation_.selectedItemID || !access_->isHumanSelectable(*presentation_.selectedItemID)) return std::nullopt;
    auto found = snapshot_.workItems.find(*presentation_.selectedItemID);
    if (found == snapshot_.workItems.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> WorkspaceStore::selectedAssumption() const {
    if (!presentation_.selectedAssumptionID) return std::nullopt;
    auto found = snapshot_.assumptions.find(*presentation_.selectedAssumptionID);
    if (found == snapshot_.assumptions.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> WorkspaceStore::selectedTaggedAssumption() const {
    auto assumption = selectedAssumption();
    if (!assumption) return std::nullopt;
    auto personID = access_->viewerPersonID();
    if (!personID) return std::nullopt;
    const auto& tagged = assumption->affectedPersonIDs;
    if (std::find(tagged.begin(), tagged.end(), *personID) == tagged.end()) return std::nullopt;
    return assumption;
}

bool WorkspaceStore::statusClearsBlocker(WorkStatus status) { return clearsBlockerLifecycle(status); }

}  // namespace dovede
