// The task inspector beside the board: its modes, its expanded sheet, shared edits handed
// back, and a task made while the workspace server is down.

#include "ScreenPictures.hpp"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <vector>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/sync/SharedEditSession.hpp"

namespace dovede::gallery {

namespace {

// A text kept before its bound: 66,000 bytes of words on one line.
std::string pageOfText() {
    std::string text;
    while (text.size() < 66'000) text += "Waiting on the vendor's signed contract and the lease review ";
    return text;
}

// A shared project's sync while the workspace server is down: every write finds no
// server, and nothing else is ever asked of it within a picture.
class UnreachableSync final : public SharedWorkspaceSyncing {
public:
    Task<bool> submitSharedCommand(WorkspaceCommand, SharedWriteKind) override { co_return false; }
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand, SharedWriteKind,
                                              std::optional<DecisionBasis> = std::nullopt) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    Task<SharedWriteResult> claimWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(std::vector<SharedWorkspaceEventEnvelope>,
                                                                          std::int64_t, SharedWorkspaceProjectBinding,
                                                                          Closure) override {
        co_return std::expected<void, SharedEventsApplyFailure>{};
    }
    Task<void> refreshSharedWorkspaceState() override { co_return; }
    void hydrateActiveSharedProjectFromCache() override {}
    Task<void> reloadActiveSharedProject() override { co_return; }
    void restoreKeptSharedEdits() override {}
    void forgetSharedEdits() override {}
};

// The task inspector beside the board, in each of its modes, and its sheet.
bool saveInspectorModes(const QDir& folder) {
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    auto* inspector = sample.window().findChild<app::MainWorkspaceView*>()->inspector();
    sample.store().selection().selectItem(std::nullopt);
    sample.settle();
    bool written = takePicture(folder, "inspector-empty", sample.window());
    const WorkItemID shown("work.pricing-research");
    sample.store().selection().selectItem(shown);
    sample.settle();
    sample.settle();
    written = takePicture(folder, "inspector-edit", sample.window()) && written;
    sample.store().selection().openTaskCreator(WorkLane::inProgress);
    sample.settle();
    auto* createForm = inspector->column()->content()->form();
    createForm->titleField()->setText("Draft the launch brief");
    Q_EMIT createForm->titleEdited(createForm->titleField()->text());
    sample.settle();
    written = takePicture(folder, "inspector-create", sample.window()) && written;
    sample.store().selection().selectItem(shown);
    sample.settle();
    // The composer's title kept focus; letting it go later would redraw the editor.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    sample.settle();
    // The read-only faces need a shared project or the introduction; the local
    // sample shows them as the inspector draws them for such a task.
    const auto& snapshot = sample.store().snapshot();
    const WorkItem& item = snapshot.workItems.at(shown);
    auto* column = inspector->column();
    // A blocked task, so that the face shows its blocker line.
    const WorkItemID blockedID("work.packaging-decision");
    column->content()->showReadOnly(ReadOnlyTaskInspectorPresentation::notYours(
        snapshot.workItems.at(blockedID), "Nora", true, snapshot.blockers.at(blockedID)));
    // Two of Nora's files, listed read-only under her texts.
    std::vector<TaskAttachment> files;
    for (const char* name : {"packaging-options.pdf", "dieline-proof.png"}) {
        TaskAttachment file;
        file.id = AttachmentID(std::string("attachment.") + name);
        file.workItemID = blockedID;
        file.blobID = AttachmentBlobID(std::string("blob.") + name);
        file.filename = name;
        file.byteSize = 184'320;
        file.storageKind = AttachmentStorageKind::remoteAvailable;
        files.push_back(file);
    }
    column->content()->readOnlyView()->setFiles(
        files, {sample.store().attachments(), app::ScreenStores::lastError(sample.store()), sample.store().tasks()});
    QApplication::processEvents();
    written = takePicture(folder, "inspector-read-only", sample.window()) && written;
    column->content()->readOnlyView()->setFiles(
        {}, {sample.store().attachments(), app::ScreenStores::lastError(sample.store()), sample.store().tasks()});
    // The same task blocked with a reason kept before its bound: its start, "Show whole reason".
    Blocker kept = snapshot.blockers.at(blockedID);
    kept.reason = pageOfText();
    column->content()->showReadOnly(
        ReadOnlyTaskInspectorPresentation::notYours(snapshot.workItems.at(blockedID), "Nora", true, kept));
    QApplication::processEvents();
    written = takePicture(folder, "inspector-read-only-long-reason", sample.window()) && written;
    column->content()->showReadOnly(ReadOnlyTaskInspectorPresentation::contextOnly(item, std::nullopt));
    column->setHeader("Selected task", "Follow this teammate task without changing their work.",
                      "Expand selected task");
    QApplication::processEvents();
    written = takePicture(folder, "inspector-context-only", sample.window()) && written;
    sample.store().selection().openTaskExpanded(shown);
    sample.settle();
    written = takePicture(folder, "inspector-expanded-sheet", *inspector->sheet()) && written;
    written = takePictureOver(folder, "inspector-expanded-sheet-over-window", sample.window(), *inspector->sheet()) && written;
    inspector->sheet()->reject();
    sample.settle();
    return written;
}

// Shared edits handed back, as the banner above the board shows them.
bool saveHandBackBanner(const QDir& folder) {
    app::SharedEditHandBackBanner banner;
    banner.setAutoFillBackground(true);
    QPalette colours = banner.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    banner.setPalette(colours);
    const std::string message = "Someone else changed this task while you were typing, so your change was not saved.";
    banner.setNotices({SharedEditHandBackPresentation::notice(
                           SharedEditHandBack{1, WorkItemID("work.pricing-research"), "Pricing research synthesis v2",
                                              "Add the two interviews from Tuesday.", std::nullopt, message},
                           "Pricing research synthesis"),
                       SharedEditHandBackPresentation::notice(
                           SharedEditHandBack{2, WorkItemID("work.packaging-decision"), std::nullopt, std::nullopt,
                                              "Finance sign-off",
                                              SyncCopy::serverRefusedWrite("Meeting duration must be greater than zero.")},
                           std::nullopt)});
    banner.setFixedWidth(880);
    banner.show();
    banner.adjustSize();
    QApplication::processEvents();
    return takePicture(folder, "inspector-hand-back-banner", banner);
}

// A hand-back kept before the bounds, its text a page long, above a short one: the notice
// shows the text's start, "Show whole text" and "Copy your text".
bool saveLongHandBackBanner(const QDir& folder) {
    app::SharedEditHandBackBanner banner;
    banner.setAutoFillBackground(true);
    QPalette colours = banner.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    banner.setPalette(colours);
    const std::string message = "Someone else changed this task while you were typing, so your change was not saved.";
    banner.setNotices({SharedEditHandBackPresentation::notice(
                           SharedEditHandBack{1, WorkItemID("work.pricing-research"), std::nullopt, pageOfText(),
                                              std::nullopt, message},
                           "Pricing research synthesis"),
                       SharedEditHandBackPresentation::notice(
                           SharedEditHandBack{2, WorkItemID("work.packaging-decision"), std::nullopt, std::nullopt,
                                              "Finance sign-off", message},
                           std::nullopt)});
    banner.setFixedWidth(880);
    banner.show();
    banner.adjustSize();
    QApplication::processEvents();
    return takePicture(folder, "inspector-hand-back-banner-long", banner);
}

// The blocker editor of a shared project's task, handed to a member the who field
// offers by the name the server gave her.
bool saveBlockerEditor(const QDir& folder) {
    app::BlockerEditorSection editor;
    editor.setAutoFillBackground(true);
    QPalette colours = editor.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    editor.setPalette(colours);
    editor.setMemberNames({"bob", "cara"});
    editor.setValues(BlockerKind::decision, "cara", "Approve the poster proof");
    editor.setFixedWidth(340);
    editor.show();
    editor.adjustSize();
    QApplication::processEvents();
    return takePicture(folder, "inspector-blocker-editor", editor);
}

// The same editor whose review is held by a person with no account named as a member is:
// the who field names her as not a member, and offers no member's chip for her.
bool saveBlockerEditorNotAMember(const QDir& folder) {
    app::BlockerEditorSection editor;
    editor.setAutoFillBackground(true);
    QPalette colours = editor.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    editor.setPalette(colours);
    editor.setMemberNames({"Ann Rivera", "cara"});
    editor.setValues(BlockerKind::review, "Ann Rivera (not a member)", "");
    editor.setFixedWidth(340);
    editor.show();
    editor.adjustSize();
    QApplication::processEvents();
    return takePicture(folder, "inspector-blocker-editor-not-a-member", editor);
}

// The assumptions of a shared project's task, one row's new leader refused by the server:
// the row stays as typed and says why under its fields.
bool saveRefusedLeader(const QDir& folder) {
    app::AssumptionsEditorSection section;
    section.setAutoFillBackground(true);
    QPalette colours = section.palette();
    colours.setColor(QPalette::Window, app::Theme::canvas());
    section.setPalette(colours);
    section.setMemberNames({"Ann Rivera", "bob"});
    DraftAssumption refused = DraftAssumption::make("The venue confirms by Friday", "Ann Rivera.");
    refused.refusal = "\u201CAnn Rivera.\u201D looks the same as the name of a member of this project: only that "
                      "member's own person can carry it.";
    section.setDrafts({refused});
    section.setFixedWidth(340);
    section.show();
    // The height the wrapped reason needs at this width, as the inspector's column gives it.
    section.setFixedHeight(section.heightForWidth(340));
    QApplication::processEvents();
    return takePicture(folder, "inspector-refused-leader", section);
}

// A shared task's edit the server did not take, above the inspector beside the
// board: on a personal board where the viewer holds no task, the edit is read-only.
bool saveHandBackWindow(const QDir& folder) {
    Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    WorkspaceStore& store = sample.store();
    store.setSharedProjectBindings({SharedWorkspaceProjectBinding(store.activeProjectID(), UUID{}, UUID{}, "Team",
                                                                  "Board", SharedWorkspaceRole::owner, 0,
                                                                  ProjectBoardMode::personal)});
    const WorkItemID edited = store.snapshot().workItems.begin()->first;
    store.sharedBoard().sharedEditSession().stageSharedText(edited, "Pricing research synthesis, with Tuesday's interviews", "");
    (void)store.sharedBoard().sharedEditSession().sendSharedEditDraft();
    sample.rest();
    return takePicture(folder, "main-window-hand-back", sample.window());
}

// A task made in a shared project while the server is down: the composer keeps what
// was typed and says why in view, under its footer.
bool saveCreateOffline(const QDir& folder) {
    auto configuration = sharedProjectConfiguration(ProjectID("project.shared"), "Launch", ProjectBoardMode::personal);
    configuration.sharedSync = std::make_shared<UnreachableSync>();
    Screen offline(std::move(configuration), {});
    auto* inspector = offline.window().findChild<app::MainWorkspaceView*>()->inspector();
    offline.store().selection().openTaskCreator(WorkLane::inProgress);
    offline.settle();
    auto* form = inspector->column()->content()->form();
    form->titleField()->setText("Draft the launch brief");
    Q_EMIT form->titleEdited(form->titleField()->text());
    offline.settle();
    // Return in the title, with the footer out of sight.
    Q_EMIT form->titleSubmitted();
    offline.settle();
    offline.settle();
    return takePicture(folder, "inspector-create-offline", offline.window());
}

// A dependency of a shared task whose Who names nobody in the project: the field keeps the
// name and says why under it, and the footer does not claim it was saved.
bool saveBlockerWhoRefused(const QDir& folder) {
    Screen board = collectiveBoard();
    WorkspaceStore& store = board.store();
    // The viewer holds every third task, the first among them.
    store.selection().selectItem(store.snapshot().workItems.begin()->first);
    board.settle();
    auto* column = board.window().findChild<app::MainWorkspaceView*>()->inspector()->column();
    app::TaskForm* form = column->content()->form();
    app::BlockerEditorSection* blocker = form->blocker();
    blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.dependency")->trigger();
    board.settle();
    Q_EMIT blocker->whatChanged("The venue contract, signed");
    Q_EMIT blocker->whoChanged("Hire firm");
    board.rest();
    // Scrolled to the blocker, as the person typing there sees it.
    if (auto* scroll = column->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(blocker->whoRow(), 0, 160);
    board.rest();
    return takePicture(folder, "inspector-blocker-who-refused", board.window());
}

// The same kept Who once a teammate has renamed herself to it: the field keeps the name as
// text, the sentence says a member has the name now, and a button offers to choose her.
bool saveBlockerWhoOffered(const QDir& folder) {
    Screen board = collectiveBoard();
    WorkspaceStore& store = board.store();
    store.selection().selectItem(store.snapshot().workItems.begin()->first);
    board.settle();
    auto* column = board.window().findChild<app::MainWorkspaceView*>()->inspector()->column();
    app::TaskForm* form = column->content()->form();
    app::BlockerEditorSection* blocker = form->blocker();
    blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.dependency")->trigger();
    board.settle();
    Q_EMIT blocker->whatChanged("The venue contract, signed");
    Q_EMIT blocker->whoChanged("Hire firm");
    board.rest();
    std::vector<SharedWorkspace> workspaces = store.sharedWorkspaces();
    for (auto& workspace : workspaces) {
        if (!workspace.members.empty()) workspace.members.back().displayName = "Hire firm";
    }
    store.setSharedWorkspaces(std::move(workspaces));
    board.rest();
    // Scrolled to the end of the form, so that the offer and the footer under it show.
    board.rest();
    if (auto* scroll = column->findChild<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    board.rest();
    return takePicture(folder, "inspector-blocker-who-offered", board.window());
}

}  // namespace

bool saveInspector(const QDir& folder) {
    bool written = saveInspectorModes(folder);
    written = saveHandBackBanner(folder) && written;
    written = saveLongHandBackBanner(folder) && written;
    written = saveBlockerEditor(folder) && written;
    written = saveBlockerEditorNotAMember(folder) && written;
    written = saveBlockerWhoRefused(folder) && written;
    written = saveBlockerWhoOffered(folder) && written;
    written = saveRefusedLeader(folder) && written;
    written = saveHandBackWindow(folder) && written;
    written = saveCreateOffline(folder) && written;
    return written;
}

}  // namespace dovede::gallery
