#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// Keeps the store's copy of a blocker the editor has just saved from overwriting what the
// user is still typing: the editor records every save, and an arriving blocker that
// matches one of them is recognised as the echo of that save.
struct BlockerSyncEcho {
    // Saves kept per task; a burst of typing longer than this forgets its oldest saves.
    static constexpr std::size_t pendingReasonLimit = 64;

    // Reasons the editor saved for `reasonItemID`, oldest first.
    std::vector<std::string> pendingReasons;
    std::optional<WorkItemID> reasonItemID;

    // Records a save of the editor: its reason (absent reads as empty) and owner.
    void recordPersisted(const std::optional<std::string>& reason, const std::optional<PersonID>& ownerID,
                         const WorkItemID& itemID);
    // The text for the editor's what field when the store's blocker of `itemID` arrives:
    // absent leaves the field alone (the blocker is an echo of a save); empty for kinds
    // whose what plays no part and for a reason that is only the kind's title.
    std::optional<std::string> syncedWhat(std::optional<BlockerKind> kind, const std::optional<std::string>& reason,
                                          const WorkItemID& itemID);
    // Whether an arriving owner is news to the editor (and should be shown), rather than
    // the owner it saved or adopted last for the same task.
    bool shouldAdoptOwner(const std::optional<PersonID>& ownerID, const WorkItemID& itemID);
    void reset() { *this = BlockerSyncEcho{}; }

    friend bool operator==(const BlockerSyncEcho&, const BlockerSyncEcho&) = default;

private:
    struct OwnerRecord {
        WorkItemID itemID;
        std::optional<PersonID> ownerID;
        friend bool operator==(const OwnerRecord&, const OwnerRecord&) = default;
    };
    std::optional<OwnerRecord> ownerRecord_;
};

}  // namespace dovede
