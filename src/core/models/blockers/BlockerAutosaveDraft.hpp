#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/blockers/BlockerEditRoute.hpp"
#include "core/models/blockers/BlockerEditSite.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The three blocker fields of the task editor as typed. No kind means the task has no
// blocker.
struct BlockerAutosaveDraft {
    std::optional<BlockerKind> kind;
    std::string who;
    std::string what;

    static constexpr auto members = std::tuple{
        &BlockerAutosaveDraft::kind, &BlockerAutosaveDraft::who, &BlockerAutosaveDraft::what
    };

    // The reason a save would store: none without a kind; for meeting and review the name
    // behind the kind's words; for dependency and decision the trimmed what text, or the
    // kind's title when that is blank.
    std::optional<std::string> reason() const;
    // Whether the draft says enough to hand the blocker to its owner: meeting and review
    // always, dependency and decision once the what text is not blank.
    bool readyForOwnerAssignment() const;
    // This draft with the who text of `other`.
    BlockerAutosaveDraft assigningWho(const BlockerAutosaveDraft& other) const;

    // What one edit of `site` triggers. No route while the editor is copying the store's
    // blocker into its fields, so that the copy is never saved back. A member named in who
    // is assigned only through the notify window; a who naming nobody is saved at once
    // with the owner it resolves to (none). Kind changes save at once, text through the
    // autosave delay.
    std::optional<BlockerEditRoute> editRoute(BlockerEditSite site, bool isMemberWho, bool isSyncing,
                                              bool isNotifyPending, bool ownerAssignmentOwed) const;

    friend bool operator==(const BlockerAutosaveDraft&, const BlockerAutosaveDraft&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerAutosaveDraft);
