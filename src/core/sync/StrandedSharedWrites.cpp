#include "core/sync/StrandedSharedWrites.hpp"

#include <utility>

#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::StrandedSharedWrites {

SharedEditHandBack handBackOf(const OwedSharedWrite& owed, std::string reason) {
    SharedEditHandBack handBack;
    handBack.itemID = SharedTypedWrite::workItemID(owed.command).value_or(WorkItemID(""));
    handBack.message = std::move(reason);
    handBack.projectID = owed.projectID;
    handBack.command = owed.command;
    return handBack;
}

std::optional<SharedEditHandBack> handBackOf(const SharedEditDraft& draft, std::string reason) {
    SharedEditHandBack handBack;
    handBack.itemID = draft.itemID;
    handBack.projectID = draft.projectID;
    if (draft.text) {
        if (draft.text->titleTouched && !text::isBlank(draft.text->title)) handBack.title = draft.text->title;
        if (draft.text->summaryTouched && !text::isBlank(draft.text->summary)) handBack.summary = draft.text->summary;
    }
    if (draft.blocker && !text::isBlank(draft.blocker->what)) handBack.blockerWhat = draft.blocker->what;
    if (!handBack.title && !handBack.summary && !handBack.blockerWhat) return std::nullopt;
    handBack.message = std::move(reason);
    return handBack;
}

}  // namespace dovede::StrandedSharedWrites
