#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The viewer's position on a shared board, from which each card's ownership line is
// decided.
struct CollectiveBoardContext {
    // The signed-in user; absent when nobody is signed in.
    std::optional<UUID> viewerUserID;
    bool viewerIsProjectOwner = false;
    // Who holds each task; a task without an entry gets no ownership line.
    std::unordered_map<WorkItemID, CountedResponsibility> responsibilities;
    // Tasks the viewer sees only as read-only context.
    std::unordered_set<WorkItemID> contextOnlyItemIDs;
    // The name shown on a context-only card.
    std::unordered_map<WorkItemID, std::string> contextOwnerNames;
    std::unordered_map<WorkItemID, bool> mayEdit;
    // The user who created each task.
    std::unordered_map<WorkItemID, UUID> creators;
    // The people whose name another of the project shares, each named with what tells
    // her apart; everyone else is named by her record.
    std::unordered_map<PersonID, std::string> toldApartNames;

    // The ownership line of a task's card, or absent when the context says nothing of it.
    std::optional<CollectiveTaskCardPresentation> presentation(const WorkItemID& itemID, WorkStatus status) const;

    friend bool operator==(const CollectiveBoardContext&, const CollectiveBoardContext&) = default;
};

}  // namespace dovede
