/*
 * Takes a stored reason apart by trial: it guesses a who and a what, composes a reason from them
 * and accepts the first guess that reproduces the stored text exactly.
 */
#include "core/models/blockers/BlockerDetailProjection.hpp"

#include <utility>
#include <vector>

namespace dovede {

BlockerDetailProjection BlockerDetailProjection::make(BlockerKind kind, std::string reason,
                                                      std::optional<PersonReferenceProjection> owner) {
    BlockerDetailProjection detail;
    detail.kind = kind;
    detail.kindTitle = std::string(title(kind));
    detail.owner = std::move(owner);

    std::string provisionalWhat;
    // A reason equal to the kind's title means that no what was typed, so the field stays empty.
    if (takesWhat(kind) && reason != title(kind)) provisionalWhat = reason;

    // Whom the editor may have composed the reason for, the closest match first; an absent
    // entry stands for no who at all.
    std::vector<std::optional<BlockerWho>> candidates;
    if (detail.owner) candidates.emplace_back(BlockerWho::person(detail.owner->id, detail.owner->displayName));
    if (std::string fromReason = whoFromReason(kind, reason); !fromReason.empty()) {
        candidates.emplace_back(BlockerWho::text(std::move(fromReason)));
    }
    candidates.emplace_back(std::nullopt);

    for (auto& candidate : candidates) {
        const std::string whoText = candidate ? candidate->displayText() : std::string();
        // The comparison is exact: a dependency reason with spaces around it is composed trimmed,
        // does not match and ends up custom.
        if (composedReason(kind, whoText, provisionalWhat) == reason) {
            detail.who = std::move(candidate);
            detail.what = std::move(provisionalWhat);
            detail.reasonIsCustom = false;
            detail.reason = std::move(reason);
            return detail;
        }
    }
    // No guess matched, so who and what stay empty and the text is kept whole.
    detail.reasonIsCustom = true;
    detail.reason = std::move(reason);
    return detail;
}

}  // namespace dovede
