/*
 * Builds the dialog for one of four lifecycle actions on a shared project and keeps it in step
 * with the stores. The constructor looks the project up, lets one build method lay out the widgets
 * for the mode, then subscribes to store changes. Store changes, typing and row clicks end in
 * refresh, which reads the project again and decides what may be pressed. Confirm handlers repeat
 * their permission check at the press, then go through runAndClose or, for a move, performMove and
 * showMoveAnswer. If the project drops out of the list, showGone swaps the content for a notice,
 * and from then on gone_ stops refreshes and move answers.
 */
#include "app/screens/projects/ProjectLifecycleSheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/DovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "core/projections/projects/ProjectActionsPresentation.hpp"
#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/projections/projects/ProjectsPanePresentation.hpp"
#include "core/projections/projects/WorkspaceOwnerMoveProjection.hpp"
#include "core/projections/settings/WorkspaceSettingsProjection.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/teams/WorkspaceOwnerMoveOutcome.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

// HexArgb keeps the alpha channel, which the plain "#rrggbb" form would lose: opaque red becomes
// "#ffff0000", and half-transparent washes stay so in the style sheets.
QString argbHex(const QColor& color) { return color.name(QColor::HexArgb); }

// A plain button in `color`, faint while disabled; never a default button.
void dressPlain(QPushButton* button, const QColor& color) {
    // Qt makes push buttons inside a dialog auto-default, so Return in a text field could press
    // one. Clearing both flags keeps a typed project name from confirming the deletion by itself.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Theme::font(13, QFont::Medium));
    // This replaces the button's whole style sheet, so refreshMove can call the function again on
    // the same button to change its colour.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 6px; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(argbHex(color), argbHex(Theme::inkFaint())));
}

// Word wrap makes the label's height depend on its width, so the fixed width a build method gives
// content_ decides how tall the text becomes.
QLabel* wrapped(const QString& text, double points, const QColor& color, QWidget* parent,
                QFont::Weight weight = QFont::Normal) {
    auto* label = KitLabels::make(text, Theme::font(points, weight), color, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The order matters here: the builders read their titles and names from workspace_, and refresh
// uses the widgets the builders create. So the lookup comes first, then the build, then the
// subscription and the first refresh.
ProjectLifecycleSheet::ProjectLifecycleSheet(const ProjectsPaneStores& stores, UUID workspaceID, ProjectActionItem::Kind mode,
                                             std::function<void(std::string)> onMoved, QWidget* parent)
    : KitSheet(parent), stores_(stores), workspaceID_(workspaceID), mode_(mode), onMoved_(std::move(onMoved)) {
    setObjectName("projectLifecycleSheet");
    column_ = new QVBoxLayout(body());
    column_->setContentsMargins(20, 20, 20, 20);
    // The sheet is its content's fixed width, which each mode sets, and as tall as it needs.
    column_->setSizeConstraint(QLayout::SetFixedSize);
    auto listed = listedWorkspace();
    // A project that is not listed at opening gets the notice straight away. Returning here also
    // means no subscription is made and none of the mode's widgets exist.
    if (!listed) {
        showGone();
        return;
    }
    workspace_ = std::move(*listed);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Everything the mode shows sits under this one widget, so showGone can remove it in one step
    // while column_ stays to take the notice.
    column_->addWidget(content_);
    switch (mode_) {
        case ProjectActionItem::Kind::leave: buildLeave(column); break;
        case ProjectActionItem::Kind::remove: buildDelete(column); break;
        case ProjectActionItem::Kind::transfer: buildTransfer(column); break;
        case ProjectActionItem::Kind::move: buildMove(column); break;
    }
    subscription_ = stores_.notifications.subscribe(ProjectsPaneStores::lifecycleSheetFields(),
                                                    [this](const WorkspaceStoreFieldSet&) { refresh(); });
    // A closed sheet follows the store no more: what its operation changes is not its to show.
    connect(this, &QDialog::finished, this, [this] { subscription_ = {}; });
    // The builders leave the confirm buttons enabled by default and the move's texts empty, so
    // this first pass sets their real state before the sheet is used.
    refresh();
}

std::optional<SharedWorkspace> ProjectLifecycleSheet::listedWorkspace() const {
    // The pane's own list: a project is this sheet's while the pane lists it.
    const auto list = ProjectsPanePresentation::list(stores_.workspaces(), 0, {}, stores_.clock(), stores_.locale());
    const SharedWorkspace* found = list.findWorkspace(workspaceID_);
    // The found pointer leads into the local list, which ends with this call, so the project is
    // returned as a copy.
    return found ? std::optional(*found) : std::nullopt;
}

// A one-way switch: once gone_ is set, a second call does nothing and refresh returns early, so a
// project that is listed again does not bring the old content back.
void ProjectLifecycleSheet::showGone() {
    if (gone_) return;
    subscription_ = {};
    // content_ is still null when the constructor found no project, as nothing had been built by
    // then.
    if (content_) {
        content_->hide();
        // Deletion is deferred because this can run inside a signal from one of content_'s own
        // children, for example textChanged of the name field by way of refresh. Hiding it first
        // takes it out of the layout at once.
        content_->deleteLater();
        content_ = nullptr;
    }
    // These widgets belong to content_ and go with it: adding them to its layouts made it their
    // parent, although they were created with the sheet as parent. Clearing the pointers lets the
    // accessors return null instead of a deleted widget.
    confirm_ = secondConfirm_ = nullptr;
    nameField_ = nullptr;
    error_ = warning_ = nullptr;
    choiceColumn_ = nullptr;
    choices_.clear();
    setFixedWidth(340);
    gone_ = new QWidget(this);
    gone_->setObjectName("projectGone");
    auto* column = new QVBoxLayout(gone_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        KitLabels::make("This project is no longer available.", Theme::font(15, QFont::DemiBold), Theme::ink(), gone_));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    closeGone_ = new QPushButton("Close", gone_);
    closeGone_->setObjectName("dismissGone");
    setDefaultButton(closeGone_);
    dressPlain(closeGone_, Theme::accent());
    connect(closeGone_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(closeGone_);
    column->addLayout(buttons);
    column_->addWidget(gone_);
}

// The row only gets its look here; the caller connects the click and adds it to choices_. A
// checkable button flips itself when clicked, so clicking the chosen row would uncheck it, but the
// refresh that follows checks it again from the stored choice.
QPushButton* ProjectLifecycleSheet::choiceRow(const QString& label, QWidget* parent) {
    auto* row = new QPushButton(Symbols::icon("circle"), label, parent);
    row->setCheckable(true);
    row->setAutoDefault(false);
    row->setCursor(Qt::PointingHandCursor);
    row->setFont(Theme::font(13));
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: %1; background: transparent; border: none;"
                                      " border-radius: 8px; padding: 8px 10px; }"
                                      "QPushButton:checked { background: %2; }")
                           .arg(argbHex(Theme::ink()), argbHex(Theme::accentWash())));
    return row;
}

// The task is created while the sheet is open, closed over by accept, and handed to the task scope
// last. With no local project ID the operation is not called, and the reason is written as the
// last error instead.
void ProjectLifecycleSheet::runAndClose(const std::function<Task<bool>(const ProjectID&)>& operation) {
    // The sheet closes first; a failure comes back as the store's last error. A project
    // with no copy here has nothing to run on: the pane says so rather than letting the
    // confirmed step vanish without a word.
    TaskScope& tasks = stores_.tasks;
    // The scope and the error handle are taken into locals before accept, so the lines after it do
    // not reach through the sheet's members once handlers of its closing have run.
    const StoreLastError lastError = stores_.lastError;
    const auto local = stores_.localProjectID(workspace_.id);
    std::optional<Task<bool>> running;
    if (local) running.emplace(operation(*local));
    accept();
    if (!running) {
        lastError.write(std::string(ProjectActionsPresentation::notHereReason));
        return;
    }
    tasks.start(std::move(*running));
}

void ProjectLifecycleSheet::buildLeave(QVBoxLayout* column) {
    content_->setFixedWidth(380);
    // The wording is taken once, when the sheet opens. Whether leaving is allowed is not kept from
    // here: refresh and the click handler both ask for a new affordance.
    const auto leave = WorkspaceSettingsProjection::leaveProjectAffordance(workspace_, stores_.viewer());
    column->addWidget(wrapped(toQString(leave.confirmTitle), 17, Theme::ink(), this, QFont::DemiBold));
    column->addWidget(wrapped(toQString(leave.confirmMessage), 13, Theme::inkSoft(), this));
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel", this);
    dressPlain(cancel, Theme::inkMeta());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
    confirm_ = new QPushButton(toQString(leave.confirmActionTitle), this);
    confirm_->setObjectName("confirmLifecycle");
    dressPlain(confirm_, Theme::color(DovedeColor::critical));
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // The enabled state dates from the last refresh, while the viewer is read at this moment,
        // so permission is asked again before anything closes or runs.
        if (!WorkspaceSettingsProjection::leaveProjectAffordance(workspace_, stores_.viewer()).isEnabled) return;
        ProjectsStore& projects = stores_.projects;
        // The operation refers to the store and not to the sheet, because the task it returns goes
        // on after the sheet has closed.
        runAndClose([&projects](const ProjectID& local) { return projects.leaveSharedProject(local); });
    });
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Unlike the other modes, this one is gated by text: the confirm button follows a comparison of
// the typed name with workspace_.name, made in refresh and made again at the press.
void ProjectLifecycleSheet::buildDelete(QVBoxLayout* column) {
    content_->setFixedWidth(380);
    column->addWidget(wrapped(toQString(ProjectLifecyclePresentation::deleteTitle(workspace_.name)), 17, Theme::ink(), this,
                              QFont::DemiBold));
    column->addWidget(wrapped(toQString(ProjectLifecyclePresentation::deleteConsequence(workspace_.members.size())), 13,
                              Theme::inkSoft(), this));
    column->addWidget(wrapped(toQString(ProjectLifecyclePresentation::deleteConfirmLabel(workspace_.name)), 12.5,
                              Theme::inkMeta(), this));
    nameField_ = new DovedeField(36, this);
    nameField_->setObjectName("deleteNameField");
    // Each change of the text runs the full refresh, so typing also picks up a renamed project or
    // one that is no longer listed.
    connect(nameField_, &QLineEdit::textChanged, this, &ProjectLifecycleSheet::refresh);
    column->addWidget(nameField_);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel", this);
    dressPlain(cancel, Theme::inkMeta());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
    confirm_ = new QPushButton(toQString(ProjectLifecyclePresentation::deleteButton), this);
    confirm_->setObjectName("confirmLifecycle");
    dressPlain(confirm_, Theme::color(DovedeColor::critical));
    connect(confirm_, &QPushButton::clicked, this, [this] {
        if (!ProjectActionsPresentation::deleteConfirmationMatches(nameField_->text().toStdString(), workspace_.name)) {
            return;
        }
        ProjectsStore& projects = stores_.projects;
        runAndClose([&projects](const ProjectID& local) { return projects.deleteSharedProject(local); });
    });
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// The rows are built once from the candidates at opening, and choices_[i] stands for
// candidates_[i] from then on. Later membership changes do not alter the rows; they act through
// the fresh candidate list that refresh and the press check against.
void ProjectLifecycleSheet::buildTransfer(QVBoxLayout* column) {
    content_->setFixedWidth(420);
    column->addWidget(wrapped(toQString(ProjectLifecyclePresentation::transferTitle(workspace_.name)), 17, Theme::ink(),
                              this, QFont::DemiBold));
    column->addWidget(wrapped(toQString(ProjectLifecyclePresentation::transferExplanation), 13, Theme::inkSoft(), this));
    candidates_ = ProjectLifecyclePresentation::transferCandidates(workspace_, stores_.viewer());
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    for (const auto& candidate : candidates_) {
        auto* row = choiceRow(toQString(candidate.email), this);
        choices_.push_back(row);
        // The candidate is captured by value, so the click does not depend on the loop variable or
        // on the vector it came from.
        connect(row, &QPushButton::clicked, this, [this, candidate] {
            chosenMember_ = candidate;
            refresh();
        });
        rows->addWidget(row);
    }
    column->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel", this);
    dressPlain(cancel, Theme::inkMeta());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
    confirm_ = new QPushButton(toQString(ProjectLifecyclePresentation::transferAndStay), this);
    confirm_->setObjectName("confirmLifecycle");
    secondConfirm_ = new QPushButton(toQString(ProjectLifecyclePresentation::transferAndLeave), this);
    secondConfirm_->setObjectName("confirmTransferAndLeave");
    dressPlain(confirm_, Theme::accent());
    dressPlain(secondConfirm_, Theme::color(DovedeColor::critical));
    // Both confirm buttons share this handler and differ in the flag alone: false hands the
    // project over and stays, true also leaves. It is copied into the two connections, since the
    // local itself ends with this method.
    const auto transfer = [this](bool alsoLeave) {
        if (!ProjectLifecyclePresentation::canTransfer(
                chosenMember_, ProjectLifecyclePresentation::transferCandidates(workspace_, stores_.viewer()))) {
            return;
        }
        ProjectsStore& projects = stores_.projects;
        // Reading chosenMember_ relies on the canTransfer check above to turn away an empty
        // choice. The user ID is copied into the operation; the rows are matched by the member's
        // id instead.
        runAndClose([&projects, member = chosenMember_->userID, alsoLeave](const ProjectID& local) {
            return projects.transferOwnership(local, member, alsoLeave);
        });
    };
    connect(confirm_, &QPushButton::clicked, this, [transfer] { transfer(false); });
    connect(secondConfirm_, &QPushButton::clicked, this, [transfer] { transfer(true); });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(confirm_);
    buttons->addWidget(secondConfirm_);
    column->addLayout(buttons);
}

// This lays out an empty frame: no destination rows, no warning or error text, and a confirm
// button without title or style. refreshMove fills them in, first through the constructor's
// refresh and later whenever something changes.
void ProjectLifecycleSheet::buildMove(QVBoxLayout* column) {
    content_->setFixedWidth(460);
    const auto affordance = WorkspaceOwnerMoveProjection::moveAffordance(workspace_, stores_.viewer());
    column->addWidget(wrapped(toQString(affordance.confirmTitle), 17, Theme::ink(), this, QFont::DemiBold));
    column->addWidget(wrapped(toQString(affordance.confirmMessage), 13, Theme::inkSoft(), this));
    // Kept as a member because refreshMove empties and refills this column when the offered
    // destinations change, while the widgets around it stay.
    choiceColumn_ = new QVBoxLayout;
    choiceColumn_->setSpacing(2);
    column->addLayout(choiceColumn_);
    warning_ = wrapped(QString(), 13, Theme::color(DovedeColor::critical), this, QFont::Medium);
    warning_->setObjectName("moveWarning");
    warning_->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 10px; color: %2; }")
                                .arg(argbHex(Theme::color(DovedeColor::criticalWash)), argbHex(Theme::color(DovedeColor::critical))));
    column->addWidget(warning_);
    error_ = wrapped(QString(), 13, Theme::color(DovedeColor::critical), this);
    error_->setObjectName("moveError");
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel", this);
    dressPlain(cancel, Theme::inkMeta());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
    // The title and colour depend on the chosen destination, so refreshMove sets both, and its
    // dressPlain call is also what clears the default flags on this button.
    confirm_ = new QPushButton(this);
    confirm_->setObjectName("confirmLifecycle");
    connect(confirm_, &QPushButton::clicked, this, &ProjectLifecycleSheet::performMove);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Reads the project and the working flag again, then updates the controls of the current mode. It
// must come after the builder, since it uses confirm_ and, depending on the mode, nameField_ or
// secondConfirm_ without a null check.
void ProjectLifecycleSheet::refresh() {
    if (gone_) return;
    auto listed = listedWorkspace();
    if (!listed) {
        showGone();
        return;
    }
    // Stored before the switch so that the checks below, and later the confirm handlers, judge the
    // project as it is listed now.
    workspace_ = std::move(*listed);
    const bool working = stores_.isWorking();
    switch (mode_) {
        case ProjectActionItem::Kind::leave: {
            // Whether this viewer may leave at all (not the owner, not through the owning
            // team, known by now), asked afresh: the project or the viewer may have changed.
            const auto leave = WorkspaceSettingsProjection::leaveProjectAffordance(workspace_, stores_.viewer());
            confirm_->setEnabled(!working && leave.isEnabled);
            break;
        }
        case ProjectActionItem::Kind::remove:
            confirm_->setEnabled(!working && ProjectActionsPresentation::deleteConfirmationMatches(
                                                 nameField_->text().toStdString(), workspace_.name));
            break;
        case ProjectActionItem::Kind::transfer: {
            // The chosen member must still be among the candidates as they are now.
            const bool can = !working && ProjectLifecyclePresentation::canTransfer(
                                             chosenMember_, ProjectLifecyclePresentation::transferCandidates(workspace_, stores_.viewer()));
            confirm_->setEnabled(can);
            secondConfirm_->setEnabled(can);
            // Checks the row whose candidate has the chosen member's id. With three candidates and
            // the second one chosen, index 1 is checked with the filled circle and indexes 0 and 2
            // are cleared; with no choice, all three are cleared.
            for (std::size_t index = 0; index < choices_.size(); ++index) {
                const bool selected = chosenMember_ && chosenMember_->id == candidates_[index].id;
                choices_[index]->setChecked(selected);
                choices_[index]->setIcon(Symbols::icon(selected ? "largecircle.fill.circle" : "circle"));
            }
            break;
        }
        case ProjectActionItem::Kind::move: refreshMove(); break;
    }
}

// Redraws the move sheet from workspace_, the teams store and move_. It does not look the project
// up again, which refresh does before calling it.
void ProjectLifecycleSheet::refreshMove() {
    auto offered = WorkspaceOwnerMoveProjection::destinations(workspace_, stores_.teams.billingOwners(), stores_.teams.teams());
    // Rows are rebuilt when the offer changes, so an unrelated store change keeps the existing
    // buttons. The second test covers the first pass: destinations_ starts empty, so an empty
    // offer compares equal, yet the column has nothing in it and still needs the line saying there
    // is nowhere to move.
    if (offered != destinations_ || (choices_.empty() && choiceColumn_->isEmpty())) {
        destinations_ = std::move(offered);
        // takeAt hands over the layout item without deleting its widget, so both are deleted here.
        // It returns null once the column is empty, which ends the loop.
        while (auto* item = choiceColumn_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The old pointers refer to deleted rows. move_ is left alone, so a destination that is
        // still offered is checked again in its new row by the loop further down.
        choices_.clear();
        if (destinations_.empty()) {
            auto* nowhere = wrapped(toQString(ProjectLifecyclePresentation::nowhereToMove), 13, Theme::inkMeta(), this);
            nowhere->setObjectName("nowhereToMove");
            choiceColumn_->addWidget(nowhere);
        }
        for (const auto& destination : destinations_) {
            auto* row = choiceRow(toQString(destination.title), this);
            choices_.push_back(row);
            // The destination is captured by value because destinations_ is replaced when the
            // offer changes.
            connect(row, &QPushButton::clicked, this, [this, destination] {
                move_ = move_.choosing(destination);
                refresh();
            });
            choiceColumn_->addWidget(row);
        }
    }
    // choices_ and destinations_ are filled together, so one index serves both. When nothing is
    // offered, both are empty and the loop does not run, because the explanatory label is not put
    // in choices_.
    for (std::size_t index = 0; index < choices_.size(); ++index) {
        const bool selected = move_.destination && move_.destination->id() == destinations_[index].id();
        choices_[index]->setChecked(selected);
        choices_[index]->setIcon(Symbols::icon(selected ? "largecircle.fill.circle" : "circle"));
    }
    const auto button = WorkspaceOwnerMoveProjection::confirmButton(workspace_, move_.destination,
                                                                    move_.serverDemandedConfirmation, stores_.isWorking());
    // The flag is needed besides the store's working state: it is set at the press, before the
    // task starts, so a second press is blocked from that moment on.
    const bool enabled = button.isEnabled && !moveInFlight_;
    confirm_->setText(toQString(button.title));
    dressPlain(confirm_, !enabled ? Theme::inkFaint()
                                  : (button.isDestructive ? Theme::color(DovedeColor::critical) : Theme::accent()));
    confirm_->setEnabled(enabled);
    warning_->setText(button.warning ? toQString(*button.warning) : QString());
    // Hidden as well as emptied: a visible label without text would still take up room in the
    // column, and this one has a padded background.
    warning_->setVisible(button.warning.has_value());
    error_->setText(move_.error ? toQString(*move_.error) : QString());
    error_->setVisible(move_.error.has_value());
}

// Runs the move and leaves the sheet open until the outcome arrives. A press without a
// destination, or during a running move, is ignored.
void ProjectLifecycleSheet::performMove() {
    if (!move_.destination || moveInFlight_) return;
    // Asked again at the press, both to confirm that the move is allowed now and to learn whether
    // the request must carry the deletion confirmation.
    const auto button = WorkspaceOwnerMoveProjection::confirmButton(workspace_, move_.destination,
                                                                    move_.serverDemandedConfirmation, stores_.isWorking());
    if (!button.isEnabled) return;
    // Set before the redraw, which reads it to disable the button, and before the task starts.
    // showMoveAnswer clears it; a successful move closes the sheet instead.
    moveInFlight_ = true;
    refreshMove();
    // The outcome may arrive after the sheet has been destroyed. QPointer turns null in that case,
    // and the copied callback below stays usable without the sheet.
    QPointer<ProjectLifecycleSheet> guard(this);
    auto onMoved = onMoved_;
    // The deletion flag comes from the same confirmButton answer that allowed this press. After
    // the server has demanded confirmation, the next press passes that demand to confirmButton
    // through move_, so the user sees the button's new state before sending again.
    stores_.tasks.start(stores_.teams.moveWorkspaceOwner(workspace_.id, move_.destination->teamID(), button.sendsDeletionConfirmation),
                        [guard, onMoved](WorkspaceOwnerMoveOutcome outcome) {
                            // The accept below closes the sheet in either state, with the choices
                            // still shown or already turned into the gone notice because the moved
                            // project left the list first.
                            if (const auto* moved = std::get_if<WorkspaceOwnerMoveOutcome::Moved>(&outcome.value)) {
                                // Closed first; the presenter hears of the move even when the
                                // sheet went meanwhile.
                                if (guard) guard->accept();
                                if (onMoved) onMoved(WorkspaceOwnerMoveProjection::completionNotice(moved->result.attachmentsDeleted));
                                return;
                            }
                            // Every other outcome goes back to the open sheet; if the sheet has
                            // been destroyed, the answer is dropped.
                            if (guard) guard->showMoveAnswer(outcome);
                        });
}

// An answer that arrives after showGone is ignored, since the labels and the button it would
// update have been cleared.
void ProjectLifecycleSheet::showMoveAnswer(const WorkspaceOwnerMoveOutcome& outcome) {
    if (gone_ || mode_ != ProjectActionItem::Kind::move) return;
    // Cleared before the redraw at the end, so the confirm button can be enabled again for another
    // try. An outcome that is neither of the two cases below has just this effect.
    moveInFlight_ = false;
    if (const auto* failed = std::get_if<WorkspaceOwnerMoveOutcome::Failed>(&outcome.value)) {
        move_ = move_.failing(failed->sentence);
    } else if (std::holds_alternative<WorkspaceOwnerMoveOutcome::NeedsDeletionConfirmation>(outcome.value)) {
        move_ = move_.demandingConfirmation();
    }
    // A redraw from the project as last listed is enough here, because the answer changed move_
    // and the flag, not the project.
    refreshMove();
}

}  // namespace dovede::app
