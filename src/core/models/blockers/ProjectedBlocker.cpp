/*
 * Works out the blocker an update would leave behind, without changing the snapshot. The checks
 * run first and give up as soon as something needed is absent or undecided; only then is the
 * result put together from the arguments, the work item and the current blocker. The reason passes
 * through ownedReason before it is trimmed and tested for blankness.
 */
#include "core/models/blockers/ProjectedBlocker.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceReducer {

std::string ownedReason(BlockerKind kind, std::string_view reason, const std::optional<PersonID>& ownerID,
                        const WorkspaceSnapshot& snapshot) {
    if (!ownerID || !whoReasonPrefix(kind)) return std::string(reason);
    const auto owner = snapshot.people.find(*ownerID);
    if (owner == snapshot.people.end()) return std::string(reason);
    // For a review held by Ann, "Review needed from Bob" becomes "Review needed from Ann"; if her
    // recorded name is blank, the reason is the title "Review".
    return reasonForWho(kind, owner->second.name);
}

std::optional<Blocker> projectedBlockerIfDetermined(const WorkItemID& itemID, BlockerKind kind,
                                                    std::string_view reason,
                                                    const std::optional<PersonID>& ownerID,
                                                    const WorkspaceSnapshot& snapshot) {
    const auto item = snapshot.workItems.find(itemID);
    if (item == snapshot.workItems.end()) return std::nullopt;
    const auto current = snapshot.blockers.find(itemID);
    if (current == snapshot.blockers.end()) return std::nullopt;
    const Blocker& blocker = current->second;
    // On a task with agent work a change of kind or owner is settled by the agent policy
    // at validation, so the outcome is not known here.
    if (snapshot.agentWorkByItemID.contains(itemID) && (kind != blocker.kind || ownerID != blocker.ownerID)) {
        return std::nullopt;
    }
    if (!blocker.episodeID) return std::nullopt;
    // A blocker without a recorded episode start falls back to the time it has been waiting since.
    const std::optional<Instant> openedAt = blocker.episodeOpenedAt ? blocker.episodeOpenedAt : blocker.waitingSince;
    if (!openedAt) return std::nullopt;
    std::string trimmedReason = text::trimmed(ownedReason(kind, reason, ownerID, snapshot));
    if (trimmedReason.empty()) return std::nullopt;

    Blocker projected;
    projected.kind = kind;
    projected.reason = std::move(trimmedReason);
    projected.ownerID = ownerID;
    projected.waitingSince = openedAt;
    // Title and snippet come from the work item as it is now, not from the current blocker, so an
    // edited task title shows up as a difference.
    projected.title = text::trimmed(item->second.title);
    projected.snippet = text::trimmed(item->second.summary);
    projected.episodeID = blocker.episodeID;
    projected.episodeOpenedAt = openedAt;
    projected.lifecycleSchemaVersion = 2;
    projected.mentions = blocker.mentions;
    return projected;
}

}  // namespace dovede::WorkspaceReducer
