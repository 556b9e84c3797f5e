#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"


#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>

#include <vector>


#include "app/platform/AttachmentImageCache.hpp"
#include "app/platform/AttachmentOpener.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/InspectorAttachments.hpp"
#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/screens/tasks/inspector/TaskInspectorEmptyView.hpp"
#include "app/screens/tasks/inspector/WorkLaneMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"
#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"
#include "core/projections/board/CollectiveResponsibilityControlPresentation.hpp"
#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"
#include "core/projections/inspector/TaskInspectorPresentation.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/text/Text.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede::app {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The store's importer, free of the binding so that a running import never reaches into
// an object that is gone: the attachments store and the resolver are the application's.
Task<void> importInto(AttachmentsStore* attachments, std::shared_ptr<const AttachmentContentTypeResolving> types,
                      std::string path, WorkItemID itemID) {
    // Uploaded in a shared project, copied here otherwise, decided as each file's turn comes.
    (void)co_await attachments->importAttachmentForCurrentContext(std::move(path), std::move(itemID), *types);
}

// Reports the title field's focus to the controller as the user moves it.
class TitleFocusWatcher final : public QObject {
public:
    TitleFocusWatcher(TaskInspectorController& controller, TaskTitleFocusTarget target, QObject* parent)
        : QObject(parent), controller_(controller), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) controller_.setFocusedTitleField(target_);
        if (event->type() == QEvent::FocusOut && controller_.state().focusedTitleField == target_) {
            controller_.setFocusedTitleField(std::nullopt);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TaskInspectorController& controller_;
    TaskTitleFocusTarget target_;
};

// The inspector store's ports, its board port replaced by `board`.
TaskInspectorPorts relayedPorts(TaskInspectorPorts ports, TaskInspectorBoardStoring& board) {
    return TaskInspectorPorts{ports.selection, board, ports.sharedEdits, ports.editing, ports.creating, ports.drafts};
}

}  // namespace

TaskInspectorBinding::TaskInspectorBinding(Services services, QWidget* host)
    : QObject(host),
      stores_(std::move(services.stores)),
      chooser_(std::move(services.chooser)),
      contentTypes_(std::move(services.contentTypes)),
      inspectorStore_(stores_.inspector, services.scheduler,
                      [attachments = &stores_.attachments, types = contentTypes_](std::string path, WorkItemID itemID) {
                          return importInto(attachments, types, std::move(path), std::move(itemID));
                      }),
      board_(inspectorStore_),
      controller_(std::make_unique<TaskInspectorController>(relayedPorts(inspectorStore_.ports(), board_),
                                                            services.mainQueue, services.scheduler)),
      column_(new TaskInspectorColumn(host, services.reachability)),
      sheet_(new ExpandedTaskEditorSheet(host, services.reachability)),
      host_(host),
      attachments_(new InspectorAttachments(stores_.attachments, *chooser_, *contentTypes_, host, this)),
      imageReads_(std::make_unique<QtBackgroundExecutor>()),
      images_(new AttachmentImageCache(*imageReads_, services.mainQueue, this)) {
    connectContent(column_->content(), TaskTitleFocusTarget::inlineField);
    connectContent(sheet_->content(), TaskTitleFocusTarget::expanded);
    connect(column_, &TaskInspectorColumn::expandRequested, this, [this] { controller_->expand(); });
    // "Close" and any other dismissal only close the sheet; the keyboard goes back to the
    // window, so its shortcuts work at once.
    connect(sheet_, &QDialog::finished, this, [this] {
        controller_->closeExpanded();
        returnFocusToWindow();
    });
    subscription_ = controller_->subscribe([this] { render(); });
    coachPointsAtCreate_ = stores_.introduction.coachTargetIs(IntroductionCoachTarget::Kind::taskCreatorSubmitControl);
    WorkspaceStoreFieldSet listened = TaskInspectorStores::fields();
    for (const auto field : IntroductionStore::fields().fields()) listened.insert(field);
    storeWatch_ = stores_.inspector.notifications.subscribe(
        listened, [this](const WorkspaceStoreFieldSet& fields) { storeChanged(fields); });
    render();
}

void TaskInspectorBinding::storeChanged(const WorkspaceStoreFieldSet& fields) {
    if (fields.intersects(TaskInspectorStores::fields())) {
        // First the note of what changed, so that any render from here on knows what the
        // store changed since the last one; then the controller, which renders at once when
        // its state moved; then a render, unless the controller's already showed this change.
        noteStoreChange(fields);
        board_.storeChanged();
        if (renderedStoreChange_ != storeChanges_) render();
    }
    // The composer follows the tour's step without a render.
    if (fields.intersects(IntroductionStore::fields())) followCoach();
}

void TaskInspectorBinding::followCoach() {
    const bool pointsAtCreate = stores_.introduction.coachTargetIs(IntroductionCoachTarget::Kind::taskCreatorSubmitControl);
    if (pointsAtCreate && !coachPointsAtCreate_) {
        if (column_) column_->content()->form()->revealCreateControl();
        if (sheet_) sheet_->content()->form()->revealCreateControl();
    }
    coachPointsAtCreate_ = pointsAtCreate;
}

TaskInspectorBinding::~TaskInspectorBinding() { leave(); }

void TaskInspectorBinding::leave() {
    if (left_) return;
    left_ = true;
    // Nothing the store does from here reaches the parts that go.
    storeWatch_.cancel();
    subscription_.cancel();
    controller_->leave();
}

void TaskInspectorBinding::saveBeforeQuit() {
    if (!left_) controller_->saveBeforeQuit();
}

TaskInspectorColumn* TaskInspectorBinding::column() const { return column_.data(); }
ExpandedTaskEditorSheet* TaskInspectorBinding::sheet() const { return sheet_.data(); }
AttachmentPreviewSheet* TaskInspectorBinding::attachmentPreview() const { return preview_.data(); }

void TaskInspectorBinding::connectContent(TaskInspectorContent* content, TaskTitleFocusTarget target) {
    auto& controller = *controller_;
    TaskForm* form = content->form();
    connect(form, &TaskForm::titleEdited, this, [&controller, this](const QString& title) {
        controller.setTitle(title.toStdString());
        // The tour's task-creation steps follow whether the draft has a title.
        if (stores_.inspector.selection.isCreatingTask()) {
            stores_.introduction.setCoachDraftHasTitle(!title.trimmed().isEmpty());
        }
    });
    connect(form, &TaskForm::summaryEdited, this, [&controller](const QString& summary) {
        controller.setSummary(summary.toStdString());
    });
    connect(form, &TaskForm::titleSubmitted, this, [&controller, form, this] {
        // While the tour is on the title or the relationships, Return moves the tour on
        // (once there is a title) instead of creating the task.
        auto& coach = stores_.introduction;
        using Kind = IntroductionCoachTarget::Kind;
        if (coach.coachTargetIs(Kind::taskCreatorTitleField) || coach.coachTargetIs(Kind::taskCreatorRelationships)) {
            if (!form->titleField()->text().trimmed().isEmpty()) coach.advanceCoach(IntroductionCoachRun::taskCreation);
            return;
        }
        if (controller.state().mode == TaskInspectorMode::create) keysFollowCreation_ = true;
        controller.submitTitle();
    });
    connect(form, &TaskForm::cancelRequested, this, [&controller] { controller.cancelCreate(); });
    connect(form, &TaskForm::createRequested, this, [&controller, this] {
        keysFollowCreation_ = true;
        controller.commitCreatedTask();
    });
    // The watcher is the binding's: a field destroyed after the controller (its focus
    // leaving as it goes) then has no watcher left to tell the controller.
    form->titleField()->installEventFilter(new TitleFocusWatcher(controller, target, this));

    connect(form->laneMenu(), &WorkLaneMenu::selectionChosen, this,
            [&controller](WorkLane lane) { controller.setCreateLane(lane); });

    BlockerEditorSection* blocker = form->blocker();
    connect(blocker, &BlockerEditorSection::kindChanged, this,
            [&controller](std::optional<BlockerKind> kind) { controller.setBlockerKind(kind); });
    connect(blocker, &BlockerEditorSection::whoChanged, this,
            [&controller](const QString& who) { controller.setBlockerWho(who.toStdString()); });
    connect(blocker, &BlockerEditorSection::whatChanged, this,
            [&controller](const QString& what) { controller.setBlockerWhat(what.toStdString()); });
    connect(blocker, &BlockerEditorSection::whoOfferTaken, this, [&controller] { controller.takeBlockerWhoOffer(); });

    AssumptionsEditorSection* assumptions = form->assumptions();
    connect(assumptions, &AssumptionsEditorSection::draftChanged, this,
            [&controller](const DraftAssumption& row) { controller.changeDraftAssumption(row); });
    connect(assumptions, &AssumptionsEditorSection::draftsReplaced, this,
            [&controller](const std::vector<DraftAssumption>& rows) { controller.replaceDraftAssumptions(rows); });
    connect(assumptions, &AssumptionsEditorSection::commitDraftsRequested, this,
            [&controller] { controller.commitDraftAssumptions(); });
    // The heads-up section first, so that it shows the assumption it is given.
    connect(assumptions, &AssumptionsEditorSection::assumptionOpenRequested, this,
            [this](const AssumptionID& assumptionID) {
                stores_.inspector.selection.setSelectedNavigation(NavigationSection::headsUp);
                stores_.inspector.selection.setSelectedAssumptionID(assumptionID);
            });

    AttachmentsSection* files = form->attachments();
    connect(files, &AttachmentsSection::addRequested, this, [this] { presentFileChooser(); });
    connect(files, &AttachmentsSection::openRequested, this,
            [this](const TaskAttachment& attachment) { openAttachment(attachment); });
    connect(files, &AttachmentsSection::replaceRequested, this, [this](const TaskAttachment& attachment) {
        attachments_->presentAttachmentReplacementImporter(attachment);
    });
    connect(files, &AttachmentsSection::promoteRequested, this,
            [this](const TaskAttachment& attachment) { tasks_.start(promote(attachment)); });
    connect(files, &AttachmentsSection::removeRequested, this, [this](const TaskAttachment& attachment) {
        tasks_.start(stores_.attachments.removeAttachmentForCurrentContext(attachment.id, attachment.workItemID));
    });
    connect(files, &AttachmentsSection::inlinePreviewRequested, this,
            [this](const TaskAttachment& attachment, const QString& path) {
                controller_->presentAttachmentPreview(AttachmentPreviewSelection{attachment, path.toStdString()});
            });
    connect(files, &AttachmentsSection::draftRemoveRequested, this,
            [&controller](const UUID& draftID) { controller.removeDraftAttachment(draftID); });
    connect(files, &AttachmentsSection::filesDropped, this, [this](const QStringList& paths) {
        std::vector<std::string> picked;
        for (const auto& path : paths) picked.push_back(path.toStdString());
        addFiles(picked);
    });

    // The row's press takes the same road as a card's take or release on the board.
    connect(content->responsibility(), &CollectiveResponsibilityControl::actionRequested, this,
            [this](CollectiveTaskCardAction action) {
                if (auto itemID = controller_->state().shownItemID) stores_.inspector.editing.performCollectiveAction(*itemID, action);
            });
    connect(content->emptyView(), &TaskInspectorEmptyView::newTaskRequested, this,
            [&controller] { controller.openNewTask(); });
    connect(content->readOnlyView(), &ReadOnlyTaskInspectorView::removeFromBoardRequested, this, [this] {
        if (auto itemID = controller_->state().shownItemID) stores_.projects.setContextWorkItem(*itemID, false);
    });
}

// Images and text are previewed here; other files open in their own application, never
// one that would run.
void TaskInspectorBinding::openAttachment(const TaskAttachment& attachment) {
    if (attachment.storageKind == AttachmentStorageKind::local) {
        const auto file = AttachmentOpener::localFile(stores_.attachments, stores_.lastError, attachment);
        if (!file) return;
        if (AttachmentPreviewPresentation::area(attachment.previewKind) == AttachmentPreviewPresentation::Area::message) {
            AttachmentOpener::openExternally(stores_.attachments, stores_.lastError, attachment, *file, this);
            return;
        }
        controller_->presentAttachmentPreview(AttachmentPreviewSelection{attachment, file->string()});
        return;
    }
    if (resolving_.contains(attachment.id)) return;
    tasks_.start(resolveAndOpen(attachment));
}

Task<void> TaskInspectorBinding::resolveAndOpen(TaskAttachment attachment) {
    resolving_.insert(attachment.id);
    render();
    const auto file = co_await stores_.attachments.resolveAttachmentURL(attachment);
    resolving_.erase(attachment.id);
    render();
    // A failed fetch is the store's to report.
    if (!file) co_return;
    if (AttachmentPreviewPresentation::area(attachment.previewKind) == AttachmentPreviewPresentation::Area::message) {
        AttachmentOpener::openExternally(stores_.attachments, stores_.lastError, attachment, *file, this);
        co_return;
    }
    controller_->presentAttachmentPreview(AttachmentPreviewSelection{attachment, file->string()});
}

Task<void> TaskInspectorBinding::promote(TaskAttachment attachment) {
    if (promoting_.contains(attachment.id)) co_return;
    promoting_.insert(attachment.id);
    render();
    // Whatever the outcome: the store reports a failure, and the row follows the snapshot.
    (void)co_await stores_.attachments.promoteLocalAttachmentForCurrentContext(attachment);
    promoting_.erase(attachment.id);
    render();
}

// A saved task takes dropped files at once, each by itself; the composer keeps them until
// the task exists.
void TaskInspectorBinding::addFiles(const std::vector<std::string>& paths) {
    const auto& state = controller_->state();
    if (state.mode == TaskInspectorMode::create) {
        controller_->addDraftAttachments(paths);
    } else if (state.mode == TaskInspectorMode::edit && state.shownItemID) {
        attachments_->importDroppedFiles(paths, *state.shownItemID);
    }
}

void TaskInspectorBinding::presentFileChooser() {
    const auto& state = controller_->state();
    if (state.mode == TaskInspectorMode::create) {
        attachments_->presentDraftAttachmentImporter(
            [this](const std::vector<std::string>& paths) { controller_->addDraftAttachments(paths); });
    } else if (state.mode == TaskInspectorMode::edit && state.shownItemID) {
        attachments_->presentAttachmentImporter(*state.shownItemID);
    }
}

void TaskInspectorBinding::noteStoreChange(const WorkspaceStoreFieldSet& fields) {
    ++storeChanges_;
    // The rows come from the snapshot's assumptions and people, the project's members and
    // the rows typed for the task that the server has not taken yet.
    for (auto field : {WorkspaceStoreField::snapshot, WorkspaceStoreField::activeProjectID,
                       WorkspaceStoreField::sharedProjectBindings, WorkspaceStoreField::sharedWorkspaces,
                       WorkspaceStoreField::sharedEditHandBacks}) {
        if (fields.contains(field)) linkedRows_.current = false;
    }
}

const std::vector<ExistingAssumptionRowContent>& TaskInspectorBinding::linkedAssumptionRows() {
    const auto& itemID = controller_->state().shownItemID;
    const auto& roster = inspectorStore_.roster();
    if (!linkedRows_.current || linkedRows_.itemID != itemID || linkedRows_.rosterRevision != roster.revision()) {
        // A leader whose name another's shares is named apart, a person with no account too.
        linkedRows_.rows = AssumptionsEditorSectionPresentation::rows(stores_.inspector.access.context().snapshot, itemID,
                                                                      roster.namesByPerson(),
                                                                      stores_.inspector.access.toldApartPersonNames(),
                                                                      stores_.inspector.sharedBoard.owedTypedWrites());
        linkedRows_.itemID = itemID;
        linkedRows_.rosterRevision = roster.revision();
        linkedRows_.current = true;
    }
    return linkedRows_.rows;
}

void TaskInspectorBinding::render() {
    if (!column_ || !sheet_) return;
    renderedStoreChange_ = storeChanges_;
    const auto& state = controller_->state();
    column_->setHeader(qt(TaskInspectorPresentation::headerTitle(state.mode, state.emptyState)),
                       qt(TaskInspectorPresentation::headerDetail(state.mode, state.emptyState)),
                       qt(TaskInspectorPresentation::expandTooltip(state.mode)));
    sheet_->setTitle(qt(TaskInspectorPresentation::expandedSheetTitle(state.mode)));
    renderContent(column_->content(), true);
    // A hidden sheet is brought up to date when it is shown again, not on every key.
    if (state.showingExpandedTaskEditor || sheet_->isVisible()) renderContent(sheet_->content(), false);
    renderSheetPresence();
    renderAttachmentPreview();
    renderFocus();
    followCreation();
}

void TaskInspectorBinding::followCreation() {
    if (!keysFollowCreation_) return;
    const auto& state = controller_->state();
    if (state.mode == TaskInspectorMode::create) {
        // Refused: the keys stay in the composer for the next try.
        if (state.createError && !state.isSubmittingCreate) keysFollowCreation_ = false;
        return;
    }
    keysFollowCreation_ = false;
    if (!state.shownItemID || state.showingExpandedTaskEditor) return;
    // The composer's button, hidden or disabled under the keys, has handed them down the
    // window's chain (to the sidebar's account button); the person chose nothing. Only a
    // field the person went on typing in elsewhere, or a sheet, keeps them.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && !column_->isAncestorOf(focused)) {
        const bool typing = qobject_cast<QLineEdit*>(focused) != nullptr || qobject_cast<QTextEdit*>(focused) != nullptr ||
                            qobject_cast<QPlainTextEdit*>(focused) != nullptr;
        bool inSheet = false;
        for (QWidget* up = focused; up != nullptr && !inSheet; up = up->parentWidget()) {
            inSheet = qobject_cast<QDialog*>(up) != nullptr;
        }
        if (typing || inSheet) return;
    }
    Q_EMIT createdTaskTakesKeyboard(*state.shownItemID);
}

void TaskInspectorBinding::renderAttachmentPreview() {
    const auto& wanted = controller_->state().attachmentPreview;
    if (!wanted) {
        // Hidden without `done`, so that closing from the controller is not reported back.
        if (preview_ && preview_->isVisible()) preview_->hide();
        return;
    }
    if (!preview_) {
        preview_ = new AttachmentPreviewSheet(host_);
        connect(preview_, &QDialog::finished, this, [this] { controller_->closeAttachmentPreview(); });
    }
    if (preview_->isVisible() && preview_->selection() == *wanted) return;
    preview_->setSelection(*wanted);
    if (!preview_->isVisible()) preview_->open();
}

void TaskInspectorBinding::renderContent(TaskInspectorContent* content, bool inColumn) {
    const auto& state = controller_->state();
    const auto item = state.shownItemID ? stores_.inspector.selection.selectedItem() : std::nullopt;
    const bool showsTask = item && item->id == state.shownItemID;

    // The take and release row stands above a task in the column, and above the
    // read-only face alone in the sheet.
    const bool offersResponsibility =
        showsTask && (state.mode == TaskInspectorMode::readOnly || (inColumn && state.mode == TaskInspectorMode::edit));
    std::optional<CollectiveResponsibilityControlContent> responsibility;
    if (offersResponsibility) {
        const auto& access = stores_.inspector.access.context();
        const auto binding = WorkspaceAccessPolicy::activeSharedProjectBinding(access);
        responsibility = CollectiveResponsibilityControlPresentation::content(
            binding && binding->boardMode == ProjectBoardMode::collective,
            stores_.inspector.board.taskCardPresentation(item->id), WorkspaceAccessPolicy::activeAuthUserID(access).has_value(),
            stores_.sync.isWorking());
    }
    content->responsibility()->setContent(responsibility);

    switch (state.mode) {
    case TaskInspectorMode::empty: {
        const auto empty = state.emptyState.value_or(TaskInspectorPresentation::emptyState(false));
        content->showEmptyState(qt(empty.title), qt(empty.detail), empty.systemImage, qt(empty.actionTitle));
        return;
    }
    case TaskInspectorMode::readOnly:
    case TaskInspectorMode::contextOnly: {
        if (!showsTask) {
            content->showNothing();
            return;
        }
        if (state.mode == TaskInspectorMode::contextOnly) {
            const auto names = stores_.inspector.access.blockerOwnerNames();
            const auto found = names.find(item->id);
            content->showReadOnly(ReadOnlyTaskInspectorPresentation::contextOnly(
                *item, found == names.end() ? std::nullopt : std::optional(found->second)));
        } else {
            const auto owner = stores_.inspector.access.sharedTaskOwner(item->id);
            const auto responsibilityCount = stores_.inspector.access.countedResponsibility(item->id);
            content->showReadOnly(ReadOnlyTaskInspectorPresentation::notYours(
                *item, owner ? stores_.inspector.access.sharedMemberName(*owner) : std::nullopt,
                responsibilityCount ? std::optional(responsibilityCount->isAvailable()) : std::nullopt,
                inspectorStore_.shownBlocker(item->id)));
        }
        // A teammate's files are read as her texts are: listed, each opening in another
        // application.
        const auto& byItem = stores_.inspector.access.context().snapshot.attachmentsByWorkItem;
        const auto files = byItem.find(item->id);
        content->readOnlyView()->setFiles(files == byItem.end() ? std::vector<TaskAttachment>() : files->second,
                                      {stores_.attachments, stores_.lastError, stores_.tasks});
        return;
    }
    case TaskInspectorMode::create:
    case TaskInspectorMode::edit:
        break;
    }

    const bool creating = state.mode == TaskInspectorMode::create;
    content->showForm(creating);
    TaskForm* form = content->form();
    form->setTitle(qt(state.title));
    form->setSummary(qt(state.summary));
    form->setCreateLane(state.createLane, stores_.inspector.selection.creatableLanes());
    form->setShowsAttachments(true);
    if (creating) {
        // Files are taken for the task to be when they could be attached to it.
        form->attachments()->setCanAdd(stores_.attachments.canCreateAttachments());
        form->attachments()->setDraftAttachments(state.draftAttachments);
    } else {
        const auto& byTask = stores_.inspector.access.context().snapshot.attachmentsByWorkItem;
        const auto found = state.shownItemID ? byTask.find(*state.shownItemID) : byTask.end();
        auto& files = stores_.attachments;
        const auto rowState = [this, &files](const TaskAttachment& attachment) {
            AttachmentRowState row;
            row.previewKind = attachment.previewKind;
            row.storageKind = attachment.storageKind;
            row.fileExists = files.attachmentFileExists(attachment);
            row.hasDownloadFailure = files.remoteAttachmentDownloadFailed(attachment.id);
            row.isResolving = resolving_.contains(attachment.id);
            row.isPromoting = promoting_.contains(attachment.id);
            row.canPromoteToRemote = row.fileExists && attachment.storageKind == AttachmentStorageKind::local &&
                                     files.canCreateRemoteAttachments();
            return row;
        };
        const AttachmentsSection::Offers offers{files.canCreateAttachments(), files.canCreateLocalAttachments(),
                                                files.isSharedWorkspaceWorking()};
        const std::vector<TaskAttachment> shown = found == byTask.end() ? std::vector<TaskAttachment>{} : found->second;
        form->attachments()->setAttachments(shown, rowState, offers);
        // The expanded editor shows the task's pictures that are on this machine; it never
        // fetches one for that.
        std::vector<AttachmentInlineImagePreviews::Candidate> pictures;
        if (!inColumn) {
            for (const auto& attachment : shown) {
                if (attachment.previewKind != AttachmentPreviewKind::image) continue;
                if (auto file = files.cachedAttachmentURL(attachment)) {
                    pictures.push_back({attachment, QString::fromStdString(file->string())});
                }
            }
        }
        form->attachments()->setInlineImages(images_, std::move(pictures));
        form->attachments()->setUploadProgress(
            state.shownItemID ? files.attachmentUploadProgress(*state.shownItemID) : std::nullopt);
    }
    form->setFooterNote(
        qt(TaskInspectorPresentation::footerNote(state.mode, controller_->isSharedEditUnsent(), state.blockerWhoHold)));
    form->setSubmitting(state.isSubmittingCreate);
    form->setCreateEnabled(controller_->canSubmitCreate());
    form->setCreateError(state.createError ? std::optional(qt(*state.createError)) : std::nullopt);

    // The person fields are given the names again only when the members changed.
    const auto& roster = inspectorStore_.roster();
    auto& shownRoster = inColumn ? columnRoster_ : sheetRoster_;
    const bool rosterChanged = shownRoster != roster.revision();
    shownRoster = roster.revision();
    AssumptionsEditorSection* assumptions = form->assumptions();
    if (rosterChanged) assumptions->setMemberNames(roster.names());
    if (creating) {
        assumptions->setExistingRows({});
    } else {
        assumptions->setExistingRows(linkedAssumptionRows());
    }
    assumptions->setDrafts(state.draftAssumptions);
    assumptions->setNotifyingDraftID(state.notifyingDraftID);

    BlockerEditorSection* blocker = form->blocker();
    if (rosterChanged) blocker->setMemberNames(roster.names());
    // Held as text before the value is given, so that a kept name a member took since is
    // neither completed nor shown as her chip.
    blocker->setWhoOffer(state.blockerWhoOffer ? std::optional(qt(*state.blockerWhoOffer)) : std::nullopt);
    blocker->setValues(state.blockerKind, qt(state.blockerWho), qt(state.blockerWhat));
    blocker->setWhoNotifying(controller_->isNotifyingBlockerOwner());
    blocker->setWhoRefusal(state.blockerWhoRefusal ? std::optional(qt(*state.blockerWhoRefusal)) : std::nullopt);
}

void TaskInspectorBinding::renderSheetPresence() {
    const auto& state = controller_->state();
    if (state.showingExpandedTaskEditor && !sheet_->isVisible()) {
        sheet_->open();
        if (state.mode == TaskInspectorMode::create) {
            controller_->formAppeared(TaskTitleFocusTarget::expanded);
        } else {
            controller_->expandedEditorAppeared();
        }
    } else if (!state.showingExpandedTaskEditor && sheet_->isVisible()) {
        // Hidden without `done`, so that closing from the controller is not reported
        // back as a dismissal.
        sheet_->hide();
        returnFocusToWindow();
    }
    // Noted before the controller hears of it, as it may publish again at once.
    const bool composerShown = state.mode == TaskInspectorMode::create;
    const bool composerAppeared = composerShown && !columnFormShown_;
    columnFormShown_ = composerShown;
    if (composerAppeared) controller_->formAppeared(TaskTitleFocusTarget::inlineField);
}

void TaskInspectorBinding::returnFocusToWindow() {
    QWidget* window = host_ ? host_->window() : nullptr;
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    QWidget* focused = QApplication::focusWidget();
    if (focused && window->isAncestorOf(focused) && focused->isVisible()) return;
    // Nothing of the window holds the keyboard: the window itself takes it.
    window->setFocus(Qt::OtherFocusReason);
}

void TaskInspectorBinding::focusColumn() {
    if (!column_) return;
    if (storeChanges_ != renderedStoreChange_) render();
    TaskForm* form = column_->content()->form();
    if (form != nullptr && form->isVisibleTo(column_)) {
        form->titleField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* content = column_->content();
    for (QWidget* next = content->nextInFocusChain(); next != content && next != nullptr; next = next->nextInFocusChain()) {
        if (content->isAncestorOf(next) && next->isVisibleTo(column_) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TaskInspectorBinding::renderFocus() {
    const auto& state = controller_->state();
    if (state.focusReleaseCount != focusReleaseCount_) {
        focusReleaseCount_ = state.focusReleaseCount;
        if (QWidget* focused = QApplication::focusWidget();
            focused && (column_->isAncestorOf(focused) || sheet_->isAncestorOf(focused))) {
            focused->clearFocus();
        }
    }
    if (state.focusedTitleField == shownFocus_) return;
    shownFocus_ = state.focusedTitleField;
    if (!shownFocus_) return;
    const bool expanded = *shownFocus_ == TaskTitleFocusTarget::expanded;
    auto* field = expanded ? sheet_->content()->form()->titleField() : column_->content()->form()->titleField();
    if (!field->isVisible()) return;
    // The field being typed into is in view, with its label: the body may still be scrolled
    // to where the previous task's form was read. The form shows from its top, where the
    // title stands (under the take and release row of a shared task), whatever height the
    // body has at this moment: at a start the signed-in workspace is built in a window
    // already on screen, and the column is still a sliver when its composer comes back. A
    // field scrolled into that sliver would leave its label above the fold once the column
    // grows to its height.
    QScrollArea* scroll = expanded ? sheet_->scrollArea() : column_->scrollArea();
    scroll->verticalScrollBar()->setValue(0);
    if (!field->hasFocus()) field->setFocus(Qt::OtherFocusReason);
}

}  // namespace dovede::app
