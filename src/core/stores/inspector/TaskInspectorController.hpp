#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/BlockerEditSite.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/inspector/TaskInspectorState.hpp"
#include "core/models/inspector/TaskTitleFocusTarget.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/blockers/BlockerSyncEcho.hpp"
#include "core/stores/inspector/DeferredNotify.hpp"
#include "core/stores/inspector/TaskEditorAutosaveScheduler.hpp"
#include "core/stores/inspector/TaskInspectorPorts.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The task inspector's state and rules: which mode it shows, the fields the user edits and
// when they are saved (local projects), staged (shared projects) or dropped, the blocker's
// load and echo, the draft assumption rows with their notify window, and the creation of
// a task from the composer. The inspector column and the expanded sheet are two views of
// one controller: both read `state()` and report the user's input through the operations
// below. Main thread only.
//
// The controller follows the store by itself: whenever the store changes it re-reads the
// mode, the selection and the selected task's blocker, and reacts as the inspector must
// (loading a newly shown task, opening the composer, following the creation lane).
class TaskInspectorController {
public:
    // Keeps an observer registered while it lives; may outlive the controller.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { cancel(); }
        void cancel();

    private:
        friend class TaskInspectorController;
        struct Registry {
            std::map<std::uint64_t, std::function<void()>> observers;
            std::uint64_t nextID = 0;
        };
        Subscription(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    // What the introduction tour asks of the composer: whether it points at the composer's
    // title or relationship fields (Return then moves the tour on instead of creating), and
    // the action that moves it on. Both may be empty when no tour runs.
    struct IntroductionTour {
        std::function<bool()> pointsAtComposerFields;
        std::function<void()> advance;
    };

    // The services (and the ports' owners) must outlive the controller. The controller
    // installs itself as the store's change handler.
    TaskInspectorController(const TaskInspectorPorts& store, MainQueue& mainQueue, Scheduler& scheduler);
    TaskInspectorController(const TaskInspectorController&) = delete;
    TaskInspectorController& operator=(const TaskInspectorController&) = delete;
    // Drops pending timers without saving: call `leave()` first to settle them.
    ~TaskInspectorController();

    // --- Observation

    const TaskInspectorState& state() const { return state_; }
    // The observer runs after every change of `state()`, once per operation or store change.
    [[nodiscard]] Subscription subscribe(std::function<void()> observer);

    // --- The form's fields, as the user types (an unchanged value is no edit)

    void setTitle(std::string title);
    void setSummary(std::string summary);
    void setCreateLane(WorkLane lane);
    void setBlockerKind(std::optional<BlockerKind> kind);
    void setBlockerWho(std::string who);
    void setBlockerWhat(std::string what);
    // Takes the member offered for a kept Who (`TaskInspectorState::blockerWhoOffer`): the
    // blocker is handed to her as if her name had been typed.
    void takeBlockerWhoOffer();
    // Return in the title field: creates the task in the composer (unless the tour holds
    // Return), sends the pending shared edit in the editor.
    void submitTitle();

    // Whether the edited task's shared edit waits to be sent (the footer says so).
    bool isSharedEditUnsent() const;
    // Whether the edited task's unsent shared edit hands its blocker to a new owner (the
    // who field shows that the person is being notified).
    bool isNotifyingBlockerOwner() const;

    // --- Draft assumption rows

    // A row as the user changed it, matched by its id. Rows the composer holds are kept
    // as typed; on an existing task a row naming a workspace member opens its notify
    // window. A changed text drops the reason the row was refused with.
    void changeDraftAssumption(const DraftAssumption& row);
    // The rows after a row's remove button: the list as the section shows it, never empty
    // (an empty list is ignored). A removed row's notify window creates nothing.
    void replaceDraftAssumptions(std::vector<DraftAssumption> rows);
    // The add button: saves every filled-in row of an existing task at once, otherwise
    // adds a blank row.
    void commitDraftAssumptions();
    // Whether a typed name is the display name of a member of the active shared workspace.
    bool isMemberName(const std::string& name) const;

    // --- The composer

    // The empty state's "New task": opens the composer in the backlog lane.
    void openNewTask();
    // "Create task": creates the task with its blocker, assumption rows and files; a
    // second call while one creation runs does nothing.
    void commitCreatedTask();
    // "Cancel": selects the viewer's first task (or nothing), closing the composer.
    void cancelCreate();
    // Files picked in the composer; a path already picked is not added again.
    void addDraftAttachments(const std::vector<std::string>& paths);
    void removeDraftAttachment(const UUID& draftID);
    void setIntroductionTour(IntroductionTour tour) { tour_ = std::move(tour); }
    // Whether the create button may be pressed.
    bool canSubmitCreate() const;

    // --- Focus and the expanded sheet

    // The task form came into view with this title field: in the composer its title takes
    // focus on the next turn of the main queue.
    void formAppeared(TaskTitleFocusTarget target);
    // The user moved focus (none: focus left the title fields).
    void setFocusedTitleField(std::optional<TaskTitleFocusTarget> target);
    void expand();
    void closeExpanded();
    // Opens the preview of an attachment; from the expanded sheet, the sheet closes first
    // and the preview opens on the next turn of the main queue, once the sheet is gone.
    void presentAttachmentPreview(AttachmentPreviewSelection selection);
    // The preview was dismissed.
    void closeAttachmentPreview();
    // The expanded sheet came into view: on an existing task no control keeps focus.
    void expandedEditorAppeared();

    // --- Leaving

    // The inspector leaves the window (another section, another project): pending local
    // saves run now, the pending shared edit is sent, an open notify window closes, the
    // typed assumption rows that can be saved are saved, and what cannot be saved yet (rows
    // without their sentence, a task not created yet) is kept for the next inspector of the
    // project, which shows it again. The fields are left empty.
    void leave();
    // The application is about to quit: what can be saved is saved, as on leaving, while
    // the inspector still shows what remains.
    void saveBeforeQuit();

private:
    struct Observed {
        bool isCreatingTask = false;
        WorkLane creationLane = WorkLane::backlog;
        std::optional<WorkItemID> selectedItemID;
        std::optional<ExpandedTaskEditorRequest> expandedRequest;
        friend bool operator==(const Observed&, const Observed&) = default;
    };

    Observed observe() const;
    void storeChanged();
    // Re-reads the mode and runs the edit-mode hooks (load a newly shown task; reload a
    // changed blocker).
    void refreshMode();
    void publish();

    void sync(const WorkItem& item);
    void syncBlocker(const WorkItem& item, bool finishSync);
    // Shows the blocker owner's name as the project now spells it, unless the person has
    // typed over the name last shown.
    void followOwnerRename(const WorkItem& item);
    void clearForCreate();
    void focusCreateTitle(TaskTitleFocusTarget target);
    void settlePending();
    void finishSyncOnNextTurn();
    void postToMain(std::function<void(TaskInspectorController&)> action);

    void scheduleTextAutosave(const WorkItemID& itemID);
    void routeBlockerEdit(BlockerEditSite site);
    void saveBlocker(const WorkItemID& itemID, const BlockerAutosaveDraft& draft, bool notifyOwner);
    std::optional<PersonID> ownerForSave(const WorkItemID& itemID, const BlockerAutosaveDraft& draft, bool notifyOwner);
    BlockerAutosaveDraft blockerDraft() const;
    // Why the shared project's blocker cannot take the draft's Who (`MemberNameRefusal`):
    // a name no member has, or one two members share; none in a local project.
    std::optional<std::string> whoRefusal(const BlockerAutosaveDraft& draft,
                                          const std::optional<WorkItemID>& itemID) const;
    // The draft with the Who the task's blocker holds now in place of a refused one: what
    // is saved while the typed name names no one member, so nothing is stored under it.
    BlockerAutosaveDraft withHeldWho(const BlockerAutosaveDraft& draft, const WorkItemID& itemID) const;
    // After a load of the task's blocker: the refused Who kept for the task is shown over
    // it, and the field's sentence is worked out again.
    void showKeptRefusedWho(const WorkItemID& itemID);
    // Says whether the Who as shown can be stored, and why not: refused, a kept name a
    // member took since (offered, until the person chooses her), or waiting for What.
    void judgeWho(const std::optional<WorkItemID>& itemID);
    // The member a kept, refused Who names now; none while it is not kept, typed over, or
    // still names no one member.
    std::optional<std::string> keptWhoOffer(const std::optional<WorkItemID>& itemID) const;
    // A dependency's or decision's Who given while What is blank, that the blocker does not
    // already show: handed the blocker only once What is typed.
    bool whoAwaitsWhat(const std::optional<WorkItemID>& itemID) const;

    // Shows the draft rows of `itemID` (those kept from an earlier visit, else one blank
    // row). The rows of the task that is left are never dropped: those that can be saved
    // are, the rest are kept as that task's draft for when the person comes back.
    void resetDraftAssumptions(std::optional<WorkItemID> itemID);
    // Saves the rows that can be saved and answers the others, which stay the task's.
    std::vector<DraftAssumption> saveDraftAssumptionsOfLeftTask();
    void keepDraftAssumptionsOfLeftTask();
    // The composer's typing, kept for the next inspector of the project; the fields empty.
    void keepComposer();
    // The composer's typing as it would be kept; nothing when nothing is typed.
    std::optional<KeptInspectorDrafts::Composer> typedComposer() const;
    // Tells the store what is shown and not saved, for it to keep across a quit.
    void noteUnsavedTyping();
    // Shows the composer kept for the project, if there is one.
    void restoreKeptComposer();
    void closeNotifyWindow();
    void saveDraftAssumptions(const WorkItemID& itemID, bool allowUnscopedDrafts);
    void commitNotifiableDraft(const UUID& rowID, const WorkItemID& itemID);
    // Creates the row's assumption on the task; false when the store refused it. A leader
    // that needs a new person on the server is written first and waited for by the store
    // (the row counts as taken meanwhile): refused, the row comes back as typed, with the
    // reason.
    bool createAssumption(const DraftAssumption& row, const WorkItemID& itemID);
    // A row not saved, with the sentence of a leader two members share when it has no
    // reason yet: the person chooses one of them.
    DraftAssumption withLeaderRefusal(DraftAssumption row) const;
    // Rows the store took to save came back unsaved for the task: shown after the task's
    // rows when it is the one shown, else left kept for its next showing.
    void takeReturnedRows(const WorkItemID& itemID);
    std::optional<WorkItemID> editedItemID() const;

    void handleCreateTitleReturn();
    void handleDraftAssumptionChange(const DraftAssumption& row, const WorkItemID& itemID);
    Task<void> runCreation(std::string title, std::string summary, WorkStatus status);
    Task<void> importDraftAttachments(std::vector<DraftTaskAttachment> drafts, WorkItemID itemID);

    TaskInspectorPorts store_;
    MainQueue& mainQueue_;
    Scheduler& scheduler_;
    TaskInspectorState state_;
    TaskInspectorState published_;
    std::shared_ptr<Subscription::Registry> observers_ = std::make_shared<Subscription::Registry>();
    IntroductionTour tour_;

    TaskEditorAutosaveScheduler textAutosaver_;
    TaskEditorAutosaveScheduler blockerAutosaver_;
    DeferredNotify assumptionNotify_;
    std::optional<UUID> notifyingDraftID_;
    BlockerSyncEcho blockerSyncEcho_;

    Observed observed_;
    // The task whose fields were last loaded by the edit-mode hook, and its blocker then.
    std::optional<WorkItemID> syncedItemID_;
    std::optional<Blocker> syncedBlocker_;
    // The blocker owner's name as last written into the "who" field from the store; none
    // when the field was not loaded from an owner.
    std::optional<std::string> syncedOwnerName_;
    // The shown task's title as the store last told it.
    std::string syncedTitle_;
    bool wasEditing_ = false;
    // While a creation waits for the store, the store's selection of the new task must not
    // reload the fields before the composer's blocker and rows are written onto it.
    bool holdEditHooks_ = false;
    bool handlingStoreChange_ = false;
    bool storeChangedAgain_ = false;
    // The composer's typing went with its project (`leave`): the next composer shown is
    // the one kept for the project then open.
    bool composerLeft_ = false;
    // The composer's Who as it was refused, while the field still shows it: a member who
    // takes that name meanwhile is offered, never given the blocker unasked.
    std::optional<std::string> composerRefusedWho_;
    TimerHandle focusReleaseTimer_;

    // Guards closures posted to the main queue against a controller that is gone.
    std::shared_ptr<TaskInspectorController*> self_ = std::make_shared<TaskInspectorController*>(this);
    // Last, so that a running creation is cancelled before the fields it uses go.
    TaskScope tasks_;
};

}  // namespace dovede
