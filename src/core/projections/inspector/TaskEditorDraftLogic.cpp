/*
 * Filters the task editor's draft lists: picked paths become attachment drafts unless one already
 * holds them, and assumption drafts count only when their title has text. The functions keep no
 * state and leave the lists they are given unchanged.
 */
#include "core/projections/inspector/TaskEditorDraftLogic.hpp"

#include <algorithm>

#include "core/support/text/Text.hpp"

namespace dovede::TaskEditorDraftLogic {

std::vector<DraftTaskAttachment> newDraftAttachments(const std::vector<std::string>& urls,
                                                     const std::vector<DraftTaskAttachment>& existing) {
    std::vector<DraftTaskAttachment> drafts;
    for (const std::string& url : urls) {
        // Only `existing` is searched, not `drafts`: with a held and a, b, b picked, two drafts of
        // b come back. Paths match as exact strings.
        const bool known = std::any_of(existing.begin(), existing.end(),
                                       [&](const DraftTaskAttachment& draft) { return draft.url == url; });
        if (!known) drafts.push_back(DraftTaskAttachment::make(url));
    }
    return drafts;
}

std::vector<DraftAssumption> nonEmptyAssumptionDrafts(const std::vector<DraftAssumption>& drafts) {
    std::vector<DraftAssumption> kept;
    std::copy_if(drafts.begin(), drafts.end(), std::back_inserter(kept),
                 [](const DraftAssumption& draft) { return !text::isBlank(draft.title); });
    return kept;
}

bool hasAssumptionDraft(const std::vector<DraftAssumption>& drafts) {
    // Must keep the same blank test as nonEmptyAssumptionDrafts, so that true means that list
    // would not be empty.
    return std::any_of(drafts.begin(), drafts.end(),
                       [](const DraftAssumption& draft) { return !text::isBlank(draft.title); });
}

}  // namespace dovede::TaskEditorDraftLogic
