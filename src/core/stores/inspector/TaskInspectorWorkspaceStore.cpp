#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/support/text/Text.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

TaskInspectorWorkspaceStore::TaskInspectorWorkspaceStore(WorkspaceStore& store, Scheduler& scheduler,
                                                         AttachmentImporter importer)
    : store_(store),
      selection_(store.selection()),
      editing_(store.editing()),
      scheduler_(scheduler), importer_(std::move(importer)), roster_(store) {
    // The inspector follows only what it may show: a poll's sync record or the inbox
    // changing leaves its controller (and so its views) alone.
    subscription_ = subscribeToFields(store_, WorkspaceViewFields::taskInspector(), [this](const WorkspaceStore::FieldSet&) {
        if (changed_) changed_();
    });
}

void TaskInspectorWorkspaceStore::setChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

bool TaskInspectorWorkspaceStore::hasBoardTasks() const {
    // The first task found on the board answers: the board's cards are not projected.
    for (const auto& [itemID, item] : store_.snapshot().workItems) {
        if (store_.board().taskSurfaceMembership(itemID, true).onBoard) return true;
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
    const auto items = store_.board().personalOrderedWorkItems();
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
    return store_.people().upsertPersonNamed(name, "Teammate");
}

// --- Shared-edit staging (the store's shared-edit session does the work)

std::optional<SentText> TaskInspectorWorkspaceStore::openSharedEditorText(const WorkItemID& itemID) const {
    if (!store_.account().sharedEditSession().hasPendingSharedEdit(itemID)) return std::nullopt;
    return store_.account().sharedEditSession().openSharedEditorText(itemID);
}

std::optional<BlockerAutosaveDraft> TaskInspectorWorkspaceStore::sharedEditorBlocker(const WorkItemID& itemID) const {
    return store_.account().sharedEditSession().sharedEditorBlocker(itemID);
}

bool TaskInspectorWorkspaceStore::isSharedEditUnsent(const WorkItemID& itemID) const {
    return store_.account().sharedEditSession().hasPendingSharedEdit(itemID);
}

bool TaskInspectorWorkspaceStore::sharedEditAssignsOwner(const WorkItemID& itemID) const {
    return store_.account().sharedEditSession().sharedEditAssignsOwner(itemID);
}

void TaskInspectorWorkspaceStore::stageSharedText(const WorkItemID& itemID, const std::string& title,
                                                  const std::string& summary) {
    store_.account().sharedEditSession().stageSharedText(itemID, title, summary);
}

std::optional<SharedEditDraft::BlockerEcho> TaskInspectorWorkspaceStore::stageSharedBlocker(
    const WorkItemID& itemID, const BlockerAutosaveDraft& blocker) {
    return store_.account().sharedEditSession().stageSharedBlocker(itemID, blocker);
}

void TaskInspectorWorkspaceStore::sendSharedEditDraft() { (void)store_.account().sharedEditSession().sendSharedEditDraft(); }

// --- Writes

Task<std::optional<WorkItemID>> TaskInspectorWorkspaceStore::createWorkItemAndWait(std::string title,
                                                                                   std::string summary,
                                                                                   WorkStatus status) {
    co_return co_await editing_.createWorkItemAndWait(std::move(title), std::move(summary), status, "");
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
    store_.assumptions().createAssumption(title, "", {linkedItemID}, std::nullopt, std::move(affectedPersonIDs), std::nullopt);
    if (!shared) return store_.snapshot().assumptions.size() > countBefore;
    return !refused && store_.lastError() == errorBefore;
}

Task<void> TaskInspectorWorkspaceStore::importAttachment(std::string path, WorkItemID itemID) {
    if (!importer_) co_return;
    co_await importer_(std::move(path), std::move(itemID));
}

}  // namespace dovede
