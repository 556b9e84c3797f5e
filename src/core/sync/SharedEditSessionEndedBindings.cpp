// The shared-edit session's part in a project whose binding ended, and in what it says of
// the kept file: typing that can never be sent is handed back, never left owed or dropped.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "core/sync/ports/SharedEditStoring.hpp"

namespace dovede {

bool SharedEditSession::settleEndedBinding(const ProjectID& projectID, const std::string& reason) {
    std::vector<SharedEditHandBack> settled;
    // The owed typed writes, in the order they were typed.
    for (const auto& owed : owedWrites_) {
        if (owed.projectID == projectID) settled.push_back(StrandedSharedWrites::handBackOf(owed, reason));
    }
    const auto owedSettled = std::erase_if(owedWrites_, [&](const OwedSharedWrite& owed) {
        if (owed.projectID != projectID) return false;
        deferredTyped_.erase(owed.command.id().rawValue);
        return true;
    });
    // The drafts, by task identifier; a draft with nothing typed in it just goes.
    std::vector<WorkItemID> drafts;
    for (const auto& [itemID, draft] : store_.sharedEdits()) {
        if (draft.projectID == projectID) drafts.push_back(itemID);
    }
    std::ranges::sort(drafts, {}, &WorkItemID::rawValue);
    for (const auto& itemID : drafts) {
        if (auto handBack = StrandedSharedWrites::handBackOf(store_.sharedEdits().at(itemID), reason)) {
            settled.push_back(std::move(*handBack));
        }
    }
    if (!drafts.empty()) {
        auto edits = store_.sharedEdits();
        for (const auto& itemID : drafts) {
            edits.erase(itemID);
            keptItemIDs_.erase(itemID);
            if (pendingItemID_ == itemID) cancelWindow();
        }
        store_.setSharedEdits(std::move(edits));
    }
    if (owedSettled == 0 && drafts.empty()) return false;
    for (auto& handBack : settled) {
        handBack.id = ++handBacksMade_;
        keptHandBackIDs_.insert(handBack.id);
        handBacks_.push_back(std::move(handBack));
    }
    tellTypedTextChanged();
    rewriteKeptSharedEdits();
    return true;
}

std::vector<ProjectID> SharedEditSession::projectsOwing() const {
    std::vector<ProjectID> owing;
    std::unordered_set<ProjectID> seen;
    for (const auto& owed : owedWrites_) {
        if (seen.insert(owed.projectID).second) owing.push_back(owed.projectID);
    }
    // The drafts in the order of their tasks' ids, so that projects are settled (and their
    // texts handed back) in the same order whatever order the table keeps.
    std::vector<const SharedEditDraft*> drafts;
    for (const auto& [itemID, draft] : store_.sharedEdits()) drafts.push_back(&draft);
    std::ranges::sort(drafts, {}, [](const SharedEditDraft* draft) { return draft->itemID; });
    for (const SharedEditDraft* draft : drafts) {
        if (seen.insert(draft->projectID).second) owing.push_back(draft->projectID);
    }
    return owing;
}

void SharedEditSession::takeTypedTextOfHandBack(std::int64_t handBackID) {
    const auto found = std::ranges::find(handBacks_, handBackID, &SharedEditHandBack::id);
    if (found == handBacks_.end()) return;
    if (found->command) {
        SharedEditHandBack taken = *found;
        taken.title.reset();
        taken.summary.reset();
        taken.blockerWhat.reset();
        taken.id = ++handBacksMade_;
        if (keptHandBackIDs_.contains(handBackID)) keptHandBackIDs_.insert(taken.id);
        takenHandBacks_.push_back(std::move(taken));
    }
    const bool holdsMore = (found->title && !found->title->empty()) || (found->summary && !found->summary->empty()) ||
                           (found->blockerWhat && !found->blockerWhat->empty());
    if (!holdsMore) {
        dismissSharedEditHandBack(handBackID);
        return;
    }
    found->command.reset();
    tellTypedTextChanged();
    if (keptHandBackIDs_.contains(handBackID)) rewriteKeptSharedEdits();
}

void SharedEditSession::settleTakenTypedText(std::int64_t takenID) {
    if (std::erase_if(takenHandBacks_, [&](const SharedEditHandBack& taken) { return taken.id == takenID; }) == 0) {
        return;
    }
    if (keptHandBackIDs_.erase(takenID) > 0) rewriteKeptSharedEdits();
}

void SharedEditSession::returnTakenTypedText(std::int64_t takenID) {
    const auto found = std::ranges::find(takenHandBacks_, takenID, &SharedEditHandBack::id);
    if (found == takenHandBacks_.end()) return;
    SharedEditHandBack handBack = std::move(*found);
    takenHandBacks_.erase(found);
    // Under its own identifier still, so the kept file holds it once.
    addHandBack(std::move(handBack));
}

void SharedEditSession::tellKeptFileNotice(const std::optional<std::string>& sentence) {
    if (!sentence) return;
    // Said once while it stands: a notice already shown is not shown twice.
    const bool shown = std::ranges::any_of(handBacks_, [&](const SharedEditHandBack& handBack) {
        return !handBack.projectID && !handBack.command && handBack.message == *sentence &&
               handBack.copyableText().empty();
    });
    if (shown) return;
    SharedEditHandBack notice;
    notice.id = ++handBacksMade_;
    notice.message = *sentence;
    addHandBack(std::move(notice));
}

}  // namespace dovede
