/*
 * Shows the import session one screen at a time and turns clicks into calls on the imports store.
 * The constructor builds the header and a widget for each stage; refresh() projects the session
 * state to a stage, makes that widget the only visible one and fills it. Store notifications bring
 * refresh() back after the session changes. The pane itself keeps what the session does not know:
 * the two confirmations, a refused file choice, a failed commit and the source last chosen. No
 * store field reports those, so code that changes them has to see to the refresh.
 */
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/importing/ImportPane.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/progress/ProgressSpinner.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/importing/ImportFileReaderAdapter.hpp"
#include "app/screens/importing/ImportMappingView.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportPreviewView.hpp"
#include "app/screens/importing/ImportProgressView.hpp"
#include "app/screens/importing/ImportRecoveryView.hpp"
#include "app/screens/importing/ImportResultView.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/importing/presentation/ImportPreviewPresentation.hpp"
#include "core/importing/presentation/ImportSourcePresentation.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/settings/CreateProjectOwnerProjection.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::app {

namespace {

using namespace ImportPaneParts;
using State = ImportSessionState;
using Stage = ImportSettingsStage;
using Control = ImportProgressPresentation::RecoveryControl;

// A card holding one screen.
ShellCard* cardAround(QWidget* content, QWidget* parent) {
    // The content may come without a parent: it moves into the card here, and the card belongs to
    // the given parent. Callers keep the card to show and hide, since hiding the content alone
    // would leave an empty card on screen.
    auto* card = new ShellCard(20, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    content->setParent(card);
    column->addWidget(content);
    return card;
}

const QStringList csvNameFilters{QStringLiteral("CSV files (*.csv)"), QStringLiteral("Plain text (*.txt)")};

}  // namespace

ImportPane::ImportPane(const ImportPaneStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      reader_(std::make_shared<ImportFileReaderAdapter>(std::make_shared<ImportFileReader>(), stores_.executor,
                                                        stores_.mainQueue)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    addHeader(column);
    addSourceSelection(column);
    addReadingCard(column);
    addFailureCard(column);
    addMapping(column);
    addPreviewAndProgress(column);
    addRecovery(column);
    addResult(column);
    // Takes up the spare height below, so the one visible screen stays at the top.
    column->addStretch(1);

    // These steps come after all the screens are built, because refresh() touches every one of
    // them. The last call shows the state of a session that was already under way when the pane
    // was created.
    stores_.imports.configureWorkspaceImportFileReader(reader_);
    subscription_ = stores_.notifications.subscribe(ImportPaneStores::fields(), [this](const WorkspaceStoreFieldSet&) { refresh(); });
    refresh();
}

// The title and its detail line.
void ImportPane::addHeader(QVBoxLayout* column) {
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    title_ = label(QString(), 20, QFont::DemiBold, DovedeColor::ink, this);
    title_->setObjectName("importTitle");
    detail_ = label(QString(), 13, QFont::Normal, DovedeColor::inkSoft, this);
    detail_->setObjectName("importDetail");
    header->addWidget(title_);
    header->addWidget(detail_);
    column->addLayout(header);
}

void ImportPane::addSourceSelection(QVBoxLayout* column) {
    sourceSelection_ = new ImportSourceSelectionView(this);
    connect(sourceSelection_, &ImportSourceSelectionView::todoistChosen, this, [this] { chooseFiles(ImportSourceChoice::todoist); });
    connect(sourceSelection_, &ImportSourceSelectionView::genericChosen, this, [this] { chooseFiles(ImportSourceChoice::generic); });
    connect(sourceSelection_, &ImportSourceSelectionView::helpRequested, this, [this](const QString& address) {
        // Opening links is optional: without a handler the request is dropped.
        if (stores_.openLink) stores_.openLink(QUrl(address));
    });
    column->addWidget(sourceSelection_);
}

void ImportPane::addReadingCard(QVBoxLayout* column) {
    // Reading: a spinner, the sentence and Cancel, which also stops the analysis.
    auto* reading = new QWidget;
    auto* readingRow = new QHBoxLayout(reading);
    readingRow->setContentsMargins(0, 0, 0, 0);
    readingRow->setSpacing(12);
    readingRow->addWidget(new ProgressSpinner(stores_.scheduler, 16, Theme::color(DovedeColor::inkMeta), reading));
    readingRow->addWidget(label(toQString(ImportSourcePresentation::readingLine), 13, QFont::Normal, DovedeColor::inkSoft, reading), 1);
    readingCancel_ = plainButton("Cancel", DovedeColor::inkMeta, reading);
    readingCancel_->setObjectName("readingCancel");
    readingRow->addWidget(readingCancel_);
    reading_ = cardAround(reading, this);
    reading_->setObjectName("readingCard");
    reading_->setAccessibleName("Reading and validating the selected CSV");
    column->addWidget(reading_);
    connect(readingCancel_, &QPushButton::clicked, this, [this] { stores_.imports.cancelWorkspaceImport(); });
}

void ImportPane::addFailureCard(QVBoxLayout* column) {
    // A failure: its sentence as plain text and the way back.
    auto* failure = new QWidget;
    auto* failureRow = new QHBoxLayout(failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(failure);
    mark->setPixmap(Symbols::tinted("exclamationmark.triangle", 14, Theme::color(DovedeColor::critical), devicePixelRatioF()));
    failureRow->addWidget(mark, 0, Qt::AlignTop);
    failureMessage_ = label(QString(), 13, QFont::Normal, DovedeColor::critical, failure);
    failureMessage_->setObjectName("failureMessage");
    failureRow->addWidget(failureMessage_, 1);
    chooseAnother_ = plainButton("Choose another file", DovedeColor::accent, failure);
    chooseAnother_->setObjectName("chooseAnotherFile");
    failureRow->addWidget(chooseAnother_);
    failure_ = cardAround(failure, this);
    failure_->setObjectName("failureCard");
    column->addWidget(failure_);
    // Opens no file dialog. It only cancels the session, and the next screen follows from the
    // state the store then holds.
    connect(chooseAnother_, &QPushButton::clicked, this, [this] { stores_.imports.cancelWorkspaceImport(); });
}

void ImportPane::addMapping(QVBoxLayout* column) {
    mapping_ = new ImportMappingView(
        {.editDraft =
             [this](const std::function<ImportDraft(ImportDraft)>& change) {
                 // Applied to the session's draft as it is now, not to a copy a card kept.
                 const auto* mapping = stores_.imports.importSessionState().as<State::Mapping>();
                 // An edit that arrives after the session has left the mapping finds no mapping
                 // state and is dropped. Otherwise the change gets the current draft and its
                 // result goes back to the store as a whole.
                 if (mapping) stores_.imports.updateWorkspaceImportMapping(change(mapping->mapping.draft));
             },
         .editConfiguration =
             [this](GenericCSVConfiguration configuration) {
                 stores_.imports.updateWorkspaceImportGenericConfiguration(std::move(configuration));
             },
         .showPreview = [this] { stores_.imports.showWorkspaceImportPreview(); },
         .resume = [this]() -> std::optional<std::string> {
             // The view expects a sentence for a refusal and nothing for success, so the store's
             // result is turned around here. A recovery error has a sentence of its own; the other
             // kinds of error share one.
             const auto resumed = stores_.imports.resumePendingWorkspaceImportFromMapping();
             if (resumed) return std::nullopt;
             if (const auto* refused = std::get_if<WorkspaceImportRecoveryError>(&resumed.error()))
                 return std::string(sentence(*refused));
             return std::string(ImportMappingPresentation::unmatchedResumeFailure);
         },
         .cancel = [this] { stores_.imports.cancelWorkspaceImport(); }},
        stores_.scheduler, this);
    column->addWidget(mapping_);
}

void ImportPane::addPreviewAndProgress(QVBoxLayout* column) {
    // The confirmations live in the pane and not in the session, so each toggle calls refresh()
    // itself to hand the new values back to the preview.
    preview_ = new ImportPreviewView(
        {.confirmNewProjects = [this](bool on) { confirmedNewProjects_ = on; refresh(); },
         .confirmSkippedContent = [this](bool on) { confirmedSkippedContent_ = on; refresh(); },
         .startOver =
             [this] {
                 // Both are cleared before the cancel, so a refresh set off by it already sees
                 // them unset and the ticks given for this plan do not carry over to the next.
                 confirmedNewProjects_ = false;
                 confirmedSkippedContent_ = false;
                 stores_.imports.cancelWorkspaceImport();
             },
         .import = [this] { importPlan(); }});
    previewCard_ = cardAround(preview_, this);
    column->addWidget(previewCard_);

    progress_ = new ImportProgressView(
        {.act = [this](std::int64_t index, ImportUserAction action) {
             stores_.imports.performWorkspaceImportAction(index, action);
         },
         .cancel = [this] { stores_.imports.cancelWorkspaceImport(); }});
    progressCard_ = cardAround(progress_, this);
    column->addWidget(progressCard_);
}

void ImportPane::addRecovery(QVBoxLayout* column) {
    recovery_ = new ImportRecoveryView([this](Control control) {
        auto& imports = stores_.imports;
        // Checking the status and checking again are the same request to the store; the rest
        // either pick a file, leave the recovery or ask before discarding.
        switch (control) {
            case Control::checkStatus:
            case Control::checkAgain: imports.retryPendingWorkspaceImportStatusCheck(); break;
            case Control::chooseTodoist: chooseFiles(ImportSourceChoice::todoist); break;
            case Control::chooseJira:
                // The preset is set before the files are chosen, because select() reads it from
                // the source selection once the paths arrive. Jira and custom files both take the
                // generic route and differ only in this preset.
                sourceSelection_->setPreset(GenericCSVImportPreset::jira);
                chooseFiles(ImportSourceChoice::generic);
                break;
            case Control::chooseCustom:
                sourceSelection_->setPreset(GenericCSVImportPreset::custom);
                chooseFiles(ImportSourceChoice::generic);
                break;
            case Control::done: imports.beginNewWorkspaceImport(); break;
            case Control::discard: askToDiscard(); break;
        }
    },
                                       stores_.scheduler);
    recoveryCard_ = cardAround(recovery_, this);
    column->addWidget(recoveryCard_);
}

void ImportPane::addResult(QVBoxLayout* column) {
    result_ = new ImportResultView([this] {
        // The ticks belonged to the import that has just finished, so the next plan starts
        // unconfirmed. They are cleared first, for any refresh that the store call sets off.
        confirmedNewProjects_ = false;
        confirmedSkippedContent_ = false;
        stores_.imports.beginNewWorkspaceImport();
        refresh();
    });
    resultCard_ = cardAround(result_, this);
    column->addWidget(resultCard_);
}

ImportPane::~ImportPane() = default;

ImportFileReader& ImportPane::fileReader() const { return reader_->reader(); }

void ImportPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Tokens are registered with this pane's reader in select(), so the store has to read through
    // the same one. It is handed over again at each show, in addition to the constructor's call.
    stores_.imports.configureWorkspaceImportFileReader(reader_);
    // Shown into a page already on screen, the cards would be drawn pressed into the page's
    // old height until the event loop came round to each layout in turn, one a turn: the
    // layouts from the shown screen up to the page are brought up to date now, and the
    // page grows to scroll rather than squeeze them.
    settleLayouts(stageWidget(stage_));
}

// True only while a pending import waits for its source file to be chosen again; a recovery with
// another requirement gives false. The answer affects how many files may be chosen and which store
// call receives them.
bool ImportPane::reselectingPendingSource() const {
    const auto* required = stores_.imports.importSessionState().as<State::RecoveryRequired>();
    return required && std::holds_alternative<ImportRecoveryRequirement::ReselectSource>(required->requirement.value);
}

void ImportPane::chooseFiles(ImportSourceChoice source) {
    // Remembered before the dialog opens, because the callback brings back only paths and select()
    // needs the source as well.
    pendingSource_ = source;
    if (!stores_.chooser) return;
    // The answer may come after the pane is gone. The guarded pointer is then null and the paths
    // are ignored.
    QPointer<ImportPane> self(this);
    stores_.chooser->choose(window(), ImportSourcePresentation::allowsSeveralFiles(source, reselectingPendingSource()),
                            csvNameFilters, [self](const QStringList& paths) {
                                if (self) self->select(paths);
                            });
}

void ImportPane::select(const QStringList& paths) {
    // An empty list means nothing was chosen: an error already shown stays, and the session is
    // left alone.
    if (paths.isEmpty()) return;
    fileSelectionError_.reset();
    // Asked again here, since the session may have moved on while the dialog was open. The one
    // answer is used for both the check and the branch below, so they cannot disagree.
    const bool reselecting = reselectingPendingSource();
    fileSelectionError_ = ImportSourcePresentation::refusal(pendingSource_, static_cast<std::size_t>(paths.size()), reselecting);
    // A refused choice stops before any file is registered. refresh() puts the sentence on the
    // source selection while the session is in its selecting state.
    if (fileSelectionError_) {
        refresh();
        return;
    }
    std::vector<std::filesystem::path> files;
    std::vector<std::string> names;
    for (const auto& path : paths) {
        // The reader gets the full path and the selection only the file name: /tmp/tasks.csv is
        // registered as such and named tasks.csv. Both lists keep the order of the paths.
        files.emplace_back(path.toStdString());
        names.push_back(QFileInfo(path).fileName().toStdString());
    }
    // The list can be dereferenced as non-empty because an empty choice has already returned
    // above.
    const auto token = reader_->reader().registerFiles(*NonEmptyArray<std::filesystem::path>::fromList(std::move(files)));
    auto selection = ImportSourcePresentation::selection(token, pendingSource_, sourceSelection_->preset(), names);
    // A pending import must get its file through the reselect call, which continues that import;
    // the other call selects a file for a new one.
    if (reselecting) {
        stores_.imports.reselectPendingWorkspaceImportFile(std::move(selection));
    } else {
        stores_.imports.selectWorkspaceImportFile(std::move(selection));
    }
    refresh();
}

void ImportPane::importPlan() {
    const auto* preview = stores_.imports.importSessionState().as<State::Preview>();
    // A click that arrives when the session is no longer at the preview does nothing.
    if (!preview) return;
    commitError_.reset();
    // Held in a local because the preview pointer looks into the session state, which starting the
    // import may replace.
    const auto plan = preview->plan;
    // Nothing is sent when a destination's request would pass the limits.
    if (!stores_.imports.startWorkspaceImport(plan)) commitError_ = std::string(ImportPreviewPresentation::requestLimitsFailure);
    refresh();
}

void ImportPane::askToDiscard() {
    // One question at a time: while a dialog is open, further requests are ignored.
    if (discardQuestion_) return;
    discardQuestion_ = new KitAlert("Discard recovery data", toQString(ImportProgressPresentation::discardQuestion), this);
    discardQuestion_->setObjectName("discardQuestion");
    discardQuestion_->addButton("Cancel", KitAlert::Role::cancel, "cancelDiscard");
    auto* discard = discardQuestion_->addButton("Discard recovery data", KitAlert::Role::destructive, "confirmDiscard");
    connect(discardQuestion_, &QDialog::finished, this, [this, discard] {
        // Only the discard button counts as a yes. The button is read before the pointer is
        // cleared, and the pointer is cleared before the store is called, so a new question can be
        // asked from then on.
        const bool confirmed = discardQuestion_ && discardQuestion_->clickedButton() == discard;
        discardQuestion_ = nullptr;
        if (confirmed) stores_.imports.discardCorruptPendingWorkspaceImport();
    });
    // Returns without waiting for the answer, which is handled in the finished handler above.
    discardQuestion_->open();
}

// Gives the outermost widget of a stage, which is the card where the screen has one. refresh()
// uses it for visibility, and both refresh() and showEvent() use it as the starting point for
// settling layouts, so a new stage needs an entry here and in the list in refresh().
QWidget* ImportPane::stageWidget(Stage stage) const {
    switch (stage) {
        case Stage::sourceSelection: return sourceSelection_;
        case Stage::analysing: return reading_;
        case Stage::preparationFailed: return failure_;
        case Stage::mapping: return mapping_;
        case Stage::preview: return previewCard_;
        case Stage::progress: return progressCard_;
        case Stage::recovery: return recoveryCard_;
        case Stage::finished: return resultCard_;
    }
    // Reached only by a value outside the enumeration; the switch itself covers the stages.
    return sourceSelection_;
}

void ImportPane::refresh() {
    const auto& state = stores_.imports.importSessionState();
    const auto projection = ImportSettingsProjection::project(state);
    // Kept before stage_ is overwritten, because the mapping branch has to know whether the screen
    // was just entered.
    const Stage previous = stage_;
    stage_ = projection.stage;
    // Whether the shown screen gained or lost widgets; only the mapping tells (its edits,
    // one keystroke after another, must not walk every layout of the screen).
    bool reshaped = true;
    title_->setText(toQString(projection.title));
    detail_->setText(toQString(projection.detail));
    // Every screen but the shown one is hidden.
    for (auto stage : {Stage::sourceSelection, Stage::analysing, Stage::preparationFailed, Stage::mapping, Stage::preview,
                       Stage::progress, Stage::recovery, Stage::finished}) {
        stageWidget(stage)->setVisible(stage == stage_);
    }
    // There is no catch-all handler, so a new kind of session state does not compile until it gets
    // a branch here. The analysing branch is empty because its card shows fixed text.
    std::visit(Overloaded{
                   [&](const State::Selecting&) { sourceSelection_->setSelectionError(fileSelectionError_); },
                   [&](const State::Analysing&) {},
                   [&](const State::PreparationFailed&) { failureMessage_->setText(toQString(projection.detail)); },
                   [&](const State::Mapping& s) {
                       // The mapping view writes this sentence itself when a resume is refused. It
                       // stays through refreshes within the mapping and is hidden on the way in,
                       // so an old refusal does not greet a new visit.
                       if (previous != Stage::mapping) mapping_->recoveryError()->hide();
                       // Without a source of teams, the owner options are worked out from an empty
                       // list.
                       const auto owners = CreateProjectOwnerProjection::options(
                           stores_.teamsAvailableForNewProjects ? stores_.teamsAvailableForNewProjects()
                                                                : std::vector<SharedTeam>{});
                       // update() has to stand first: with the operands swapped, entering the
                       // mapping would skip it and show old content. Coming from the analysis, the
                       // result is true even if update() reports no change, so the newly shown
                       // screen is settled.
                       reshaped = mapping_->update(s.mapping, projection.canContinueToPreview, owners) ||
                                  previous != Stage::mapping;
                   },
                   [&](const State::Preview& s) {
                       // The quota is asked for as many projects as the plan has destinations: a
                       // plan with three destinations passes 3.
                       preview_->update({s.plan, projection,
                                         stores_.imports.workspaceImportQuotaPreview(
                                             static_cast<std::int64_t>(s.plan.destinations.size())),
                                         confirmedNewProjects_, confirmedSkippedContent_, commitError_});
                   },
                   [&](const State::Committing&) { progress_->update(projection); },
                   [&](const State::Recovering&) { recovery_->showChecking(projection.detail); },
                   [&](const State::RecoveryRequired& s) { recovery_->showRequirement(s.requirement, projection.detail); },
                   [&](const State::Finished&) { result_->update(projection); },
               },
               state.value);
    // The commit error belongs to the preview alone.
    if (stage_ != Stage::preview) commitError_.reset();
    // Runs last, once the screen is visible and filled, so the layouts are measured with their
    // final content. A keystroke in the mapping that adds or removes no widgets skips it.
    if (reshaped) settleLayouts(stageWidget(stage_));
}

}  // namespace dovede::app
