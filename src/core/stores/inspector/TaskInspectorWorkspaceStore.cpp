/*
 * Turns the inspector's calls into calls on the selection, board, people, editing, assumptions and
 * shared-board stores, adding rules of its own where an answer needs more than one of them, as
 * with an owner's name. The access store's context supplies the open project and its snapshot,
 * read afresh on each call instead of being cached here. Shared edits pass to one session, while
 * kept drafts are filed under whichever project is active at the moment of the call, so drafts
 * have to be kept before the active project changes. Handlers registered with longer-lived stores
 * are taken back by passing an empty function, which the destructor does.
 */
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"

#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/support/text/Text.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {

// roster_ is built from the member stores_, not from the parameter. Members are initialised in
// declaration order, so stores_ has to stay declared ahead of roster_ in the header.
TaskInspectorWorkspaceStore::TaskInspectorWorkspaceStore(Stores stores, Scheduler& scheduler, AttachmentImporter importer)
    : stores_(std::move(stores)), scheduler_(scheduler), importer_(std::move(importer)), roster_(stores_.access) {}

TaskInspectorWorkspaceStore::~TaskInspectorWorkspaceStore() {
    // The selection store outlives this object, and the rows listener captures this. Left
    // registered, it would run on a destroyed adapter. An empty function removes the old listener
    // and adds none.
    setRowsReturnedHandler({});
    setProjectLeavingHandler({});
}

void TaskInspectorWorkspaceStore::setChangeHandler(std::function<void()> changed) {
    // Stored before the subscription is touched, because the test below and the notification
    // lambda both read the member.
    changed_ = std::move(changed);
    // Listens only while someone is told: a view that hears the store itself (and tells the
    // controller in its own order) leaves no second subscription here. The inspector follows
    // only what it may show: a poll's sync record or the inbox changing leaves its controller
    // (and so its views) alone.
    if (!changed_) {
        subscription_.cancel();
        return;
    }
    subscription_ = stores_.notifications.subscribe(WorkspaceViewFields::taskInspector(),
                                                    [this](const WorkspaceStoreFieldSet&) {
                                                        // The member is read at each notification, so the
                                                        // handler set last is the one that runs. Calling an
                                                        // empty std::function would throw, hence the test.
                                                        if (changed_) changed_();
                                                    });
}

bool TaskInspectorWorkspaceStore::isActiveProjectShared() const {
    return WorkspaceAccessPolicy::activeSharedProjectBinding(stores_.access.context()).has_value();
}

// Asks only whether one such task exists, so the iteration order does not matter and a snapshot
// without tasks gives false.
bool TaskInspectorWorkspaceStore::hasBoardTasks() const {
    // The first task found on the board answers: the board's cards are not projected.
    for (const auto& [itemID, item] : stores_.access.context().snapshot.workItems) {
        if (stores_.board.taskSurfaceMembership(itemID, true).onBoard) return true;
    }
    return false;
}

// The result is a copy of the stored record, which lets shownBlocker reword its reason without
// touching the snapshot.
std::optional<Blocker> TaskInspectorWorkspaceStore::blocker(const WorkItemID& itemID) const {
    const auto& blockers = stores_.access.context().snapshot.blockers;
    const auto found = blockers.find(itemID);
    if (found == blockers.end()) return std::nullopt;
    return found->second;
}

// Each early return hands back the blocker as stored: no owner, a local project, an owner missing
// from the snapshot's people, or an owner who needs no telling apart. Just the copy's reason can
// change, so the result is display text and can differ from what blocker returns for the same
// task.
std::optional<Blocker> TaskInspectorWorkspaceStore::shownBlocker(const WorkItemID& itemID) const {
    std::optional<Blocker> shown = blocker(itemID);
    if (!shown || !shown->ownerID || !isActiveProjectShared()) return shown;
    const auto& people = stores_.access.context().snapshot.people;
    const auto owner = people.find(*shown->ownerID);
    if (owner == people.end()) return shown;
    // Held in a named local because the iterator from find below has to stay valid until the
    // reason is built.
    const auto toldApart = stores_.access.toldApartPersonNames();
    const auto apart = toldApart.find(*shown->ownerID);
    if (apart == toldApart.end()) return shown;
    // An empty result means there is no reworded reason, and the stored one stays.
    if (auto reason = PersonNamePresentation::reasonNamingApart(shown->kind, shown->reason.view(), owner->second.name,
                                                                apart->second)) {
        shown->reason = *reason;
    }
    return shown;
}

std::optional<WorkItemID> TaskInspectorWorkspaceStore::firstPersonalWorkItemID() const {
    const auto items = stores_.board.personalOrderedWorkItems();
    // front() on an empty list is undefined behaviour, so the empty case has to leave first.
    if (items.empty()) return std::nullopt;
    return items.front().id;
}

// --- People

std::optional<PersonID> TaskInspectorWorkspaceStore::memberPersonID(const std::string& name) const {
    return roster_.personNamed(name);
}

// Lets a caller tell a name shared by several members from one that no member has. The two need
// different handling, since an unknown name may lead to a new person and a shared one must not.
bool TaskInspectorWorkspaceStore::namesSeveralMembers(const std::string& name) const {
    return roster_.namesSeveral(name);
}

std::optional<std::string> TaskInspectorWorkspaceStore::memberLookingLike(const std::string& name) const {
    return roster_.lookAlikeOf(name);
}

std::string TaskInspectorWorkspaceStore::ownerDisplayName(const PersonID& personID) const {
    // A member whose name another member shares is shown with her address, as her name is
    // offered: the field's text still picks her.
    const auto& members = roster_.namesByPerson();
    // The roster is asked first, so a member's text from there wins over the name in the
    // snapshot's people.
    if (const auto member = members.find(personID); member != members.end()) return member->second;
    const auto& people = stores_.access.context().snapshot.people;
    const auto found = people.find(personID);
    if (found == people.end()) return std::string();
    // A person with no account whose name a member's shares is shown as not a member:
    // her name alone would read as the member's (and the field would offer the member's
    // chip). The shared edit reads this text back as her, the aside never as a name.
    const auto apart = stores_.access.toldApartPersonNames();
    if (const auto shown = apart.find(personID); shown != apart.end()) return shown->second;
    return found->second.name;
}

// This is not a pure lookup: the last step can write to the people store. Calling it with a
// half-typed name could therefore add a person under that fragment, so it belongs where the name
// is final.
std::optional<PersonID> TaskInspectorWorkspaceStore::resolveAssignedPersonID(const std::string& name) {
    // A name two members have is neither of them until one is chosen, nor a person's of
    // that name (each member has one): nothing is picked or made for it.
    if (text::isBlank(name) || namesSeveralMembers(name)) return std::nullopt;
    // Tried before the people store, so a member's name gives the member's ID and no local person
    // is made beside her.
    if (auto member = memberPersonID(name)) return member;
    return stores_.people.upsertPersonNamed(name, "Teammate");
}

// Tells, without creating anyone, whether a typed name would need a new person in the shared
// project. It is true when the name is not blank, matches no member, is not shared by several, and
// belongs to nobody in the snapshot.
bool TaskInspectorWorkspaceStore::needsSharedPerson(const std::string& name) const {
    if (text::isBlank(name) || !isActiveProjectShared() || memberPersonID(name) || namesSeveralMembers(name)) {
        return false;
    }
    // A person the project holds by that name is found as the people store finds her.
    const std::string folded = text::caseFolded(text::trimmed(name));
    // People are keyed by ID, so finding a name takes a scan. A typed "  Design Lead " becomes
    // "design lead" and matches a stored "DESIGN LEAD", which gives false.
    for (const auto& [id, person] : stores_.access.context().snapshot.people) {
        if (text::caseFolded(person.name) == folded) return false;
    }
    return true;
}

// --- Shared-edit staging (the store's shared-edit session does the work)

std::optional<SentText> TaskInspectorWorkspaceStore::openSharedEditorText(const WorkItemID& itemID) const {
    // The same test as isSharedEditUnsent, so the two agree: text comes back only while an edit is
    // waiting.
    if (!stores_.sharedBoard.sharedEditSession().hasPendingSharedEdit(itemID)) return std::nullopt;
    return stores_.sharedBoard.sharedEditSession().openSharedEditorText(itemID);
}

std::optional<BlockerAutosaveDraft> TaskInspectorWorkspaceStore::sharedEditorBlocker(const WorkItemID& itemID) const {
    return stores_.sharedBoard.sharedEditSession().sharedEditorBlocker(itemID);
}

bool TaskInspectorWorkspaceStore::isSharedEditUnsent(const WorkItemID& itemID) const {
    return stores_.sharedBoard.sharedEditSession().hasPendingSharedEdit(itemID);
}

bool TaskInspectorWorkspaceStore::sharedEditAssignsOwner(const WorkItemID& itemID) const {
    return stores_.sharedBoard.sharedEditSession().sharedEditAssignsOwner(itemID);
}

void TaskInspectorWorkspaceStore::stageSharedText(const WorkItemID& itemID, const std::string& title,
                                                  const std::string& summary) {
    stores_.sharedBoard.sharedEditSession().stageSharedText(itemID, title, summary);
}

std::optional<SharedEditDraft::BlockerEcho> TaskInspectorWorkspaceStore::stageSharedBlocker(
    const WorkItemID& itemID, const BlockerAutosaveDraft& blocker) {
    return stores_.sharedBoard.sharedEditSession().stageSharedBlocker(itemID, blocker);
}

// The session's result is dropped because the port returns void. A caller cannot learn from this
// call whether anything was sent.
void TaskInspectorWorkspaceStore::sendSharedEditDraft() { (void)stores_.sharedBoard.sharedEditSession().sendSharedEditDraft(); }

// --- Writes

Task<std::optional<WorkItemID>> TaskInspectorWorkspaceStore::createWorkItemAndWait(std::string title,
                                                                                   std::string summary,
                                                                                   WorkStatus status) {
    // The strings are taken by value so that the coroutine frame owns them. References to a
    // caller's temporaries could dangle once the coroutine suspends.
    co_return co_await stores_.editing.createWorkItemAndWait(std::move(title), std::move(summary), status, "");
}

bool TaskInspectorWorkspaceStore::createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                                                   std::vector<PersonID> affectedPersonIDs) {
    return stores_.assumptions.raiseOnTask(title, linkedItemID, std::move(affectedPersonIDs));
}

// Unlike createAssumption this returns nothing, so a caller gets no direct sign of a refusal. Note
// that the store takes the task first and the row second.
void TaskInspectorWorkspaceStore::createAssumptionWithNewLeader(DraftAssumption row, WorkItemID linkedItemID) {
    stores_.assumptions.raiseLedByNewPerson(std::move(linkedItemID), std::move(row));
}

Task<void> TaskInspectorWorkspaceStore::importAttachment(std::string path, WorkItemID itemID) {
    // The importer is optional in the constructor. Without one the task completes having done
    // nothing and reports no error, where calling the empty function would throw.
    if (!importer_) co_return;
    // The callable stays in this object during the await. If it is a coroutine lambda with
    // captures, those captures live here too, so this object has to outlive a running import.
    co_await importer_(std::move(path), std::move(itemID));
}

// --- What the inspector keeps of the open project

std::vector<DraftAssumption> TaskInspectorWorkspaceStore::takeKeptAssumptionRows(const WorkItemID& itemID) {
    return stores_.selection.keptInspectorDrafts().takeAssumptionRows(stores_.access.context().activeProjectID, itemID);
}

void TaskInspectorWorkspaceStore::keepAssumptionRows(const WorkItemID& itemID, std::vector<DraftAssumption> rows) {
    // The project ID is read now, not when the rows were typed. Rows kept after a project switch
    // would be filed under the new project.
    stores_.selection.keptInspectorDrafts().keepAssumptionRows(stores_.access.context().activeProjectID, itemID,
                                                               std::move(rows));
}

std::optional<KeptInspectorDrafts::Composer> TaskInspectorWorkspaceStore::takeKeptComposer() {
    // Looked up by project alone: a task still being composed has no ID to file it under.
    return stores_.selection.keptInspectorDrafts().takeComposer(stores_.access.context().activeProjectID);
}

void TaskInspectorWorkspaceStore::keepComposer(KeptInspectorDrafts::Composer composer) {
    stores_.selection.keptInspectorDrafts().keepComposer(stores_.access.context().activeProjectID, std::move(composer));
}

std::optional<std::string> TaskInspectorWorkspaceStore::refusedBlockerWho(const WorkItemID& itemID) const {
    return stores_.selection.keptInspectorDrafts().refusedBlockerWho(stores_.access.context().activeProjectID, itemID);
}

void TaskInspectorWorkspaceStore::keepRefusedBlockerWho(const WorkItemID& itemID, std::optional<std::string> who) {
    stores_.selection.keptInspectorDrafts().keepRefusedBlockerWho(stores_.access.context().activeProjectID, itemID,
                                                                  std::move(who));
}

std::optional<std::string> TaskInspectorWorkspaceStore::blockerWhoAwaitingWhat(const WorkItemID& itemID) const {
    return stores_.selection.keptInspectorDrafts().blockerWhoAwaitingWhat(stores_.access.context().activeProjectID,
                                                                          itemID);
}

void TaskInspectorWorkspaceStore::keepBlockerWhoAwaitingWhat(const WorkItemID& itemID, std::optional<std::string> who) {
    stores_.selection.keptInspectorDrafts().keepBlockerWhoAwaitingWhat(stores_.access.context().activeProjectID,
                                                                       itemID, std::move(who));
}

void TaskInspectorWorkspaceStore::noteUnsavedTyping(std::optional<WorkItemID> itemID, std::vector<DraftAssumption> rows,
                                                    std::optional<KeptInspectorDrafts::Composer> composer) {
    auto& keeper = stores_.selection.keptInspectorDrafts();
    // All three must be empty to clear the note. A task ID with no rows and no composer still
    // counts as typing and is recorded below.
    if (!itemID && rows.empty() && !composer) {
        keeper.noteTyping(std::nullopt);
        return;
    }
    // Built whole from this call's arguments, so the caller passes everything still unsaved each
    // time, not just what changed.
    keeper.noteTyping(KeptInspectorDraftsKeeper::Typing{stores_.access.context().activeProjectID, std::move(itemID),
                                                        std::move(rows), std::move(composer)});
}

void TaskInspectorWorkspaceStore::setRowsReturnedHandler(std::function<void(const WorkItemID&)> returned) {
    auto& keeper = stores_.selection.keptInspectorDrafts();
    // The old listener goes before a new one is added, so this object has at most one. The reset
    // then keeps a later call, or the destructor, from removing the same ID twice.
    if (rowsReturnedListener_) keeper.removeRowsReturnedListener(*rowsReturnedListener_);
    rowsReturnedListener_.reset();
    if (!returned) return;
    // Rows of another project wait for it; the inspector shows the open one's.
    rowsReturnedListener_ = keeper.addRowsReturnedListener(
        [this, returned = std::move(returned)](const ProjectID& projectID, const WorkItemID& itemID) {
            // The active project is compared when rows return, not when the handler was set, so
            // one registration stays right across project switches.
            if (projectID == stores_.access.context().activeProjectID) returned(itemID);
        });
}

// Replaces its listener in the same order as setRowsReturnedHandler. The function is handed over
// as it is, with no project filter, so whatever it captures must live until it is replaced or this
// object is destroyed.
void TaskInspectorWorkspaceStore::setProjectLeavingHandler(std::function<void()> leaving) {
    if (projectLeavingListener_) stores_.selection.removeProjectLeavingListener(*projectLeavingListener_);
    projectLeavingListener_.reset();
    if (leaving) projectLeavingListener_ = stores_.selection.addProjectLeavingListener(std::move(leaving));
}

}  // namespace dovede
