/*
 * Builds the records that give a person back typing which can no longer be sent. An owed write
 * always yields one, while a draft or a kept composer yields one only if some text in it is not
 * blank. Assumption rows become separate records, one for each title. The functions only read what
 * they are given, so removing the originals is left to the caller.
 */
#include "core/sync/StrandedSharedWrites.hpp"

#include <utility>

#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::StrandedSharedWrites {

SharedEditHandBack handBackOf(const OwedSharedWrite& owed, std::string reason) {
    SharedEditHandBack handBack;
    // A command with no work item to name is still handed back, so no owed write is dropped here.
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
        // Touched alone is not enough: a title she emptied is touched but leaves nothing to copy.
        if (draft.text->titleTouched && !text::isBlank(draft.text->title)) handBack.title = draft.text->title;
        if (draft.text->summaryTouched && !text::isBlank(draft.text->summary)) handBack.summary = draft.text->summary;
    }
    if (draft.blocker && !text::isBlank(draft.blocker->what)) handBack.blockerWhat = draft.blocker->what;
    if (!handBack.title && !handBack.summary && !handBack.blockerWhat) return std::nullopt;
    handBack.message = std::move(reason);
    return handBack;
}

namespace {

void addRows(std::vector<SharedEditHandBack>& handBacks, const std::vector<DraftAssumption>& rows,
             const std::optional<WorkItemID>& itemID, const ProjectID& projectID, const std::string& reason) {
    for (const auto& row : rows) {
        if (text::isBlank(row.title)) continue;
        SharedEditHandBack handBack;
        // Rows of a new task have no item yet, so the record's `itemID` keeps its default.
        if (itemID) handBack.itemID = *itemID;
        handBack.projectID = projectID;
        handBack.title = row.title;
        handBack.message = reason;
        handBacks.push_back(std::move(handBack));
    }
}

}  // namespace

std::vector<SharedEditHandBack> handBacksOf(const KeptInspectorDrafts& drafts, const ProjectID& projectID,
                                            const std::string& reason) {
    std::vector<SharedEditHandBack> handBacks;
    if (const auto found = drafts.composers.find(projectID); found != drafts.composers.end()) {
        const auto& composer = found->second;
        SharedEditHandBack handBack;
        handBack.projectID = projectID;
        if (!text::isBlank(composer.title)) handBack.title = composer.title;
        if (!text::isBlank(composer.summary)) handBack.summary = composer.summary;
        if (!text::isBlank(composer.blockerWhat)) handBack.blockerWhat = composer.blockerWhat;
        if (handBack.title || handBack.summary || handBack.blockerWhat) {
            handBack.message = reason;
            handBacks.push_back(std::move(handBack));
        }
        // Outside the check above on purpose: a composer with blank texts and two titled rows
        // still gives two hand-backs.
        addRows(handBacks, composer.draftAssumptions, std::nullopt, projectID, reason);
    }
    // Keys pair a project with an item, so one project's rows are found by going through the whole
    // map.
    for (const auto& [key, rows] : drafts.assumptionRows) {
        if (key.first == projectID) addRows(handBacks, rows, key.second, projectID, reason);
    }
    return handBacks;
}

}  // namespace dovede::StrandedSharedWrites
