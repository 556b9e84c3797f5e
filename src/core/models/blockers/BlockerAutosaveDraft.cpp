/*
 * Derives the stored reason from the typed fields and decides how an edit is saved. `editRoute`
 * tests its conditions in order, and each later test relies on the earlier ones having failed.
 */
#include "core/models/blockers/BlockerAutosaveDraft.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

std::optional<std::string> BlockerAutosaveDraft::reason() const {
    if (!kind) return std::nullopt;
    return composedReason(*kind, who, what);
}

bool BlockerAutosaveDraft::readyForOwnerAssignment() const {
    if (!kind) return false;
    if (!takesWhat(*kind)) return true;
    return !text::isBlank(what);
}

BlockerAutosaveDraft BlockerAutosaveDraft::assigningWho(const BlockerAutosaveDraft& other) const {
    BlockerAutosaveDraft copy = *this;
    copy.who = other.who;
    return copy;
}

std::optional<BlockerEditRoute> BlockerAutosaveDraft::editRoute(BlockerEditSite site, bool isMemberWho, bool isSyncing,
                                                                bool isNotifyPending, bool ownerAssignmentOwed) const {
    if (isSyncing) return std::nullopt;
    const bool ready = isMemberWho && readyForOwnerAssignment();
    if (!ready) {
        // A who naming no member may write its owner at once; a member in a draft that is not
        // ready is saved without one.
        return BlockerEditRoute{BlockerEditRoute::Commit{.notifyOwner = !isMemberWho, .debounced = site != BlockerEditSite::kind}};
    }
    if (!ownerAssignmentOwed) {
        return BlockerEditRoute{BlockerEditRoute::Commit{.notifyOwner = false, .debounced = site != BlockerEditSite::kind}};
    }
    // Edits to kind or what leave a running window alone; a who edit falls through and opens it
    // anew.
    if (isNotifyPending && site != BlockerEditSite::who) {
        return BlockerEditRoute{BlockerEditRoute::CommitKeepingNotifyWindow{.debounced = site == BlockerEditSite::what}};
    }
    return BlockerEditRoute{BlockerEditRoute::OpenNotifyWindow{}};
}

}  // namespace dovede
