#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <unordered_set>

#include "app/screens/tasks/inspector/RelayedBoardStoring.hpp"
#include "core/projections/assumptions/ExistingAssumptionRowContent.hpp"
#include "core/stores/inspector/TaskInspectorController.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "app/screens/tasks/inspector/TaskInspectorStores.hpp"

class QWidget;

namespace dovede {
class AttachmentContentTypeResolving;
class AttachmentsStore;
class BackgroundExecutor;
class MainQueue;
class ProjectsStore;
class Scheduler;
class SharedSyncStore;
}  // namespace dovede

namespace dovede::app {

class AttachmentImageCache;
class AttachmentPreviewSheet;
class ExpandedTaskEditorSheet;
class FileChooser;
class InspectorAttachments;
class NetworkReachability;
class TaskInspectorColumn;
class TaskInspectorContent;

// Joins the task inspector's widgets to its controller: one controller over the
// feature stores drives the column beside the board and the expanded sheet, both showing
// its state, and every edit and press of either goes to its operations. Files are chosen
// through the given chooser and imported through the attachments store.
class TaskInspectorBinding : public QObject {
    Q_OBJECT
public:
    struct Services {
        TaskInspectorStores stores;
        MainQueue& mainQueue;
        // Runs the inspector's debounces and notify windows.
        Scheduler& scheduler;
        std::shared_ptr<FileChooser> chooser;
        std::shared_ptr<const AttachmentContentTypeResolving> contentTypes;
        NetworkReachability* reachability = nullptr;
    };

    // The column and the sheet are made as children of `host`, which places the column.
    TaskInspectorBinding(Services services, QWidget* host);
    // Leaves, unless it has left already.
    ~TaskInspectorBinding() override;

    // The inspector goes (its screen is replaced): it settles what it still owes (pending
    // saves, the unsent shared edit, typed assumption rows) and keeps what cannot be saved
    // yet for the next inspector, then no longer follows the store. Once only.
    void leave();
    // The application is about to quit: what can be saved now is saved.
    void saveBeforeQuit();

    TaskInspectorColumn* column() const;
    ExpandedTaskEditorSheet* sheet() const;
    // The open attachment preview, if one was ever opened.
    AttachmentPreviewSheet* attachmentPreview() const;
    TaskInspectorController& controller() { return *controller_; }
    // Puts keyboard focus into the column: the title of the task's form, or the first
    // control of what the column shows for a task the viewer may not edit.
    void focusColumn();

Q_SIGNALS:
    // A task the composer created is shown, and the keys that created it are the new
    // task's: the screen puts them on its card.
    void createdTaskTakesKeyboard(const dovede::WorkItemID& itemID);

private:
    void connectContent(TaskInspectorContent* content, TaskTitleFocusTarget target);
    // The one listener to the store: everything the binding does on a change, in order.
    void storeChanged(const WorkspaceStoreFieldSet& fields);
    void noteStoreChange(const WorkspaceStoreFieldSet& fields);
    // When the tour comes to point at "Create task", the composer brings it into view.
    void followCoach();
    const std::vector<ExistingAssumptionRowContent>& linkedAssumptionRows();
    void render();
    void renderContent(TaskInspectorContent* content, bool inColumn);
    void renderSheetPresence();
    void renderFocus();
    void returnFocusToWindow();
    // Once a creation asked for here ends with its task shown, hands the keys on to it.
    void followCreation();
    void renderAttachmentPreview();
    void openAttachment(const TaskAttachment& attachment);
    // Fetches a team file when it is not here yet, then previews or opens it.
    Task<void> resolveAndOpen(TaskAttachment attachment);
    Task<void> promote(TaskAttachment attachment);
    void addFiles(const std::vector<std::string>& paths);
    void presentFileChooser();

    TaskInspectorStores stores_;
    std::shared_ptr<FileChooser> chooser_;
    std::shared_ptr<const AttachmentContentTypeResolving> contentTypes_;
    // Store notifications heard, and the count the last render showed.
    std::uint64_t storeChanges_ = 0;
    std::uint64_t renderedStoreChange_ = 0;
    // The linked assumptions' rows of the last render, made again only when what they
    // come from changed: the store's workspace, the shown task or the members.
    struct LinkedRows {
        bool current = false;
        std::optional<WorkItemID> itemID;
        std::uint64_t rosterRevision = 0;
        std::vector<ExistingAssumptionRowContent> rows;
    };
    LinkedRows linkedRows_;
    // The member list each body was last given, by the roster's revision.
    std::optional<std::uint64_t> columnRoster_;
    std::optional<std::uint64_t> sheetRoster_;
    TaskInspectorWorkspaceStore inspectorStore_;
    // The adapter's board port as the controller holds it; it keeps the controller's change
    // handler, which the binding's own subscription runs.
    RelayedBoardStoring board_;
    std::unique_ptr<TaskInspectorController> controller_;
    QPointer<TaskInspectorColumn> column_;
    QPointer<ExpandedTaskEditorSheet> sheet_;
    // Made when an attachment is first previewed.
    QPointer<AttachmentPreviewSheet> preview_;
    QWidget* host_;
    InspectorAttachments* attachments_;
    // Reads the expanded editor's inline pictures off the main thread; its end waits for
    // the reads it started.
    std::unique_ptr<BackgroundExecutor> imageReads_;
    AttachmentImageCache* images_;
    std::optional<TaskTitleFocusTarget> shownFocus_;
    std::uint64_t focusReleaseCount_ = 0;
    // Whether the column showed the composer at the last render.
    bool columnFormShown_ = false;
    // A creation asked for from the composer's keys or button, whose task takes the keys.
    bool keysFollowCreation_ = false;
    // The attachments whose row is fetching its file, or sending it to the team.
    std::unordered_set<AttachmentID> resolving_;
    std::unordered_set<AttachmentID> promoting_;
    // The rows' fetches, syncs and removals; cancelled when the inspector goes.
    TaskScope tasks_;
    TaskInspectorController::Subscription subscription_;
    bool coachPointsAtCreate_ = false;
    bool left_ = false;
    // The inspector's fields and the tour's coach (`storeChanged`); made last and let go
    // first, so that it never tells a part that is not there.
    WorkspaceStoreSubscription storeWatch_;
};

}  // namespace dovede::app
