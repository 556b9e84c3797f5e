#include "core/stores/TaskInspectorWorkspaceStore.hpp"

#include "core/models/EditorCommitCadence.hpp"
#include "core/models/WorkspaceCommand.hpp"
#include "core/support/Text.hpp"

namespace dovede {

TaskInspectorWorkspaceStore::TaskInspectorWorkspaceStore(WorkspaceStore& store, Scheduler& scheduler,
                                                         AttachmentImporter importer)
    : store_(store), scheduler_(scheduler), importer_(std::move(importer)), roster_(store) {
    subscription_ = store_.subscribe([this](const WorkspaceStore::FieldSet&) {
        if (changed_) changed_();
    });
}

void TaskInspectorWorkspaceStore::setChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

bool TaskInspectorWorkspaceStore::hasBoardTasks() const {
    for (const auto& column : store_.boardColumns()) {
        if (!column.activeItems.empty() || !column.blockedItems.empty()) return true;
    }
    return false;
}

std::optional<Blocker> TaskInspectorWorkspaceStore::blocker(const WorkItemID& itemID) const {
    const auto& blockers = store_.snapshot().blockers;
    const auto found = blockers.find(itemID);
    if (found == blockers.end()) return std::nullopt;
    return found->second;
}

std::optional<WorkItemID> TaskInspectorWorkspaceStore::firstPersonalWorkItemID() const {
    const auto items = store_.personalOrderedWorkItems();
    if (items.empty()) return std::nullopt;
    return items.front().id;
}

// --- People

std::optional<PersonID> TaskInspectorWorkspaceStore::memberPersonID(const std::string& name) const {
    return roster_.personNamed(name);
}

std::string TaskInspectorWorkspaceStore::ownerDisplayName(const PersonID& personID) const {
    if (auto name = roster_.nameOf(personID)) return std::move(*name);
    const auto& people = store_.snapshot().people;
    const auto found = people.find(personID);
    return found == people.end() ? std::string() : found->second.name;
}

std::optional<PersonID> TaskInspectorWorkspaceStore::resolveAssignedPersonID(const std::string& name) {
    if (text::isBlank(name)) return std::nullopt;
    if (auto member = memberPersonID(name)) return member;
    return store_.upsertPersonNamed(name, "Teammate");
}

// --- Shared-edit staging

std::optional<SharedEditDraft> TaskInspectorWorkspaceStore::draftFor(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    if (const auto kept = edits.find(itemID); kept != edits.end()) return kept->second;
    const auto& items = store_.snapshot().workItems;
    const auto item = items.find(itemID);
    if (item == items.end()) return std::nullopt;
    SharedEditDraft draft;
    draft.itemID = itemID;
    draft.projectID = store_.activeProjectID();
    return draft;
}

void TaskInspectorWorkspaceStore::keep(SharedEditDraft draft) {
    auto edits = store_.sharedEdits();
    draft.isOwed = true;
    edits.insert_or_assign(draft.itemID, std::move(draft));
    store_.setSharedEdits(std::move(edits));
    // Sent once the user has paused for the shared window; each further change restarts it.
    sendTimer_ = scheduler_.schedule(EditorCommitCadence::shared, [this] { sendSharedEditDraft(); });
}

std::optional<PersonID> TaskInspectorWorkspaceStore::whoMember(const SharedEditDraft& draft) const {
    if (!draft.blocker) return std::nullopt;
    return memberPersonID(draft.blocker->who);
}

std::optional<SentText> TaskInspectorWorkspaceStore::openSharedEditorText(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    const auto kept = edits.find(itemID);
    if (kept == edits.end() || !kept->second.text) return std::nullopt;
    const auto& items = store_.snapshot().workItems;
    const auto item = items.find(itemID);
    if (item == items.end()) return std::nullopt;
    return kept->second.text->shown(item->second.title, item->second.summary);
}

std::optional<BlockerAutosaveDraft> TaskInspectorWorkspaceStore::sharedEditorBlocker(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    const auto kept = edits.find(itemID);
    if (kept == edits.end()) return std::nullopt;
    return kept->second.blocker;
}

bool TaskInspectorWorkspaceStore::isSharedEditUnsent(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    const auto kept = edits.find(itemID);
    return kept != edits.end() && kept->second.isOwed;
}

bool TaskInspectorWorkspaceStore::sharedEditAssignsOwner(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    const auto kept = edits.find(itemID);
    if (kept == edits.end()) return false;
    const auto assigned = kept->second.judged(store_.snapshot(), whoMember(kept->second)).ownerAssignment;
    if (!assigned) return false;
    const auto stored = blocker(itemID);
    return !stored || stored->ownerID != assigned;
}

void TaskInspectorWorkspaceStore::stageSharedText(const WorkItemID& itemID, const std::string& title,
                                                  const std::string& summary) {
    if (text::isBlank(title)) return;
    auto draft = draftFor(itemID);
    if (!draft) return;
    if (!draft->text) draft->text = SharedEditDraft::Text::board(store_.snapshot().workItems.at(itemID));
    draft->text->type(title, summary);
    keep(std::move(*draft));
}

std::optional<SharedEditDraft::BlockerEcho> TaskInspectorWorkspaceStore::stageSharedBlocker(
    const WorkItemID& itemID, const BlockerAutosaveDraft& blocker) {
    auto draft = draftFor(itemID);
    if (!draft) return std::nullopt;
    draft->blocker = blocker;
    const auto judgement = draft->judged(store_.snapshot(), whoMember(*draft));
    keep(std::move(*draft));
    return judgement.blockerEcho;
}

void TaskInspectorWorkspaceStore::sendSharedEditDraft() {
    sendTimer_.cancel();
    auto edits = store_.sharedEdits();
    std::vector<WorkspaceCommand> commands;
    for (auto it = edits.begin(); it != edits.end();) {
        if (it->second.projectID != store_.activeProjectID()) {
            ++it;
            continue;
        }
        for (auto& command : it->second.pendingCommands(store_.snapshot(), whoMember(it->second),
                                                        [this] { return store_.nextCommandID(); })) {
            commands.push_back(std::move(command));
        }
        it = edits.erase(it);
    }
    if (edits.size() == store_.sharedEdits().size()) return;
    store_.setSharedEdits(std::move(edits));
    for (auto& command : commands) store_.enqueueSharedCommand(std::move(command), SharedWriteKind::followUp);
}

// --- Writes

Task<std::optional<WorkItemID>> TaskInspectorWorkspaceStore::createWorkItemAndWait(std::string title,
                                                                                   std::string summary,
                                                                                   WorkStatus status) {
    co_return co_await store_.createWorkItemAndWait(std::move(title), std::move(summary), status, "");
}

bool TaskInspectorWorkspaceStore::createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                                                   std::vector<PersonID> affectedPersonIDs) {
    // A refusal of a shared write shows only in the store's last error.
    bool refused = false;
    const auto watch = store_.subscribe([&refused](const WorkspaceStore::FieldSet& fields) {
        if (fields.contains(WorkspaceStore::Field::lastError)) refused = true;
    });
    const auto countBefore = store_.snapshot().assumptions.size();
    const bool shared = store_.isActiveProjectShared();
    const std::optional<std::string> errorBefore = store_.lastError();
    store_.createAssumption(title, "", {linkedItemID}, std::nullopt, std::move(affectedPersonIDs), std::nullopt);
    if (!shared) return store_.snapshot().assumptions.size() > countBefore;
    return !refused && store_.lastError() == errorBefore;
}

Task<void> TaskInspectorWorkspaceStore::importAttachment(std::string path, WorkItemID itemID) {
    if (!importer_) co_return;
    co_await importer_(std::move(path), std::move(itemID));
}

}  // namespace dovede
