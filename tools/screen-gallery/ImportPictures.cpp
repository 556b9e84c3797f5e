// The Import tab in the Settings section through its screens.

#include "ScreenPictures.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <string>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/importing/GenericColumnMappingCard.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportPreviewView.hpp"
#include "app/screens/importing/ImportProgressView.hpp"
#include "app/screens/importing/ImportRecoveryView.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/importing/settings/ImportSettingsStateProjection.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::gallery {

namespace {

// A Todoist export of one project with sections, and a Jira export.
const std::string launchExport =
    "TYPE,CONTENT,DESCRIPTION\ntask,Pick a name,Short and clear\ntask,Book the venue,\nsection,Doing\n"
    "task,Write launch copy,Landing page first\ntask,Brief the retailers,\nsection,Done\ntask,Old draft,\n";
const std::string jiraExport =
    "Summary,Issue key,Status,Description,Assignee,Priority\n"
    "Fix login on Safari,APP-1,To Do,The form loses focus,Ann,High\n"
    "Ship the release notes,APP-2,In Progress,,Bo,Medium\n"
    "Old crash,APP-3,Done,,Cy,Low\n";

// The Import tab open in the window, and the folder of the files its scenes choose.
struct ImportTab {
    Screen& screen;
    app::ImportPane* pane;
    ImportsStore& imports;
    QDir files;

    // Writes `content` as NAME in the files' folder, and answers its path.
    QString write(const QString& name, const std::string& content) const {
        QFile file(files.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(content.data(), qint64(content.size()));
        return file.fileName();
    }
    // Chooses `paths` as files of `source`, as the file dialog hands them over.
    void choose(ImportSourceChoice source, QStringList paths) {
        pane->setPendingSource(source);
        pane->select(paths);
        screen.settle();
    }

    // The source cards: each preset, details open, a refused choice.
    bool saveSources(const QDir& folder);
    // Reading, and each failure of a read.
    bool saveReading(const QDir& folder);
    // The mapping of one and of three Todoist exports, and the Jira and custom columns.
    bool saveMapping(const QDir& folder);
    // The preview of one and of several projects, and past the limit of owned projects.
    bool savePreviews(const QDir& folder);
    // The progress of an import that cannot reach the server, and its result.
    bool saveProgress(const QDir& folder);
    // An import whose outcome was uncertain, recovered, and an unreadable receipt discarded.
    bool saveRecovery(const QDir& folder);
};

bool ImportTab::saveSources(const QDir& folder) {
    bool written = takePicture(folder, "settings-import-sources", screen.window());
    auto* source = pane->sourceSelection();
    source->todoistDetails()->setOpen(true);
    source->genericDetails()->setOpen(true);
    screen.settle();
    written = takePicture(folder, "settings-import-sources-details", screen.window()) && written;
    source->setPreset(GenericCSVImportPreset::custom);
    choose(ImportSourceChoice::generic, {write("a.csv", jiraExport), write("b.csv", jiraExport)});
    written = takePicture(folder, "settings-import-sources-custom-error", screen.window()) && written;
    source->todoistDetails()->setOpen(false);
    source->genericDetails()->setOpen(false);
    return written;
}

bool ImportTab::saveReading(const QDir& folder) {
    bool written = true;
    // Reading: the window's executor reads at once, so the stage is shown as the session
    // holds it before its read.
    imports.selectWorkspaceImportFile(ImportFileSelection{"unread", ImportFileSelection::Source{
                                                                         ImportFileSelection::Source::Todoist{
                                                                             "Launch", ImportDestinationAuthority::personal()}}});
    QApplication::processEvents();
    written = takePicture(folder, "settings-import-reading", screen.window()) && written;
    screen.settle();
    written = takePicture(folder, "settings-import-failure", screen.window()) && written;
    imports.cancelWorkspaceImport();
    choose(ImportSourceChoice::todoist, {write("Launch.csv", "TYPE,CONTENT\n\"task,unclosed\n")});
    written = takePicture(folder, "settings-import-failure-malformed", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // The reader's own refusals: a file over the limit, too many files, a text that is not UTF-8.
    const QString large = write("Archive.csv", "");
    std::filesystem::resize_file(large.toStdString(), 30 * 1024 * 1024);
    choose(ImportSourceChoice::todoist, {large});
    written = takePicture(folder, "settings-import-failure-too-large", screen.window()) && written;
    imports.cancelWorkspaceImport();
    QStringList batch;
    for (int n = 0; n < 26; ++n) batch << write(QStringLiteral("Project %1.csv").arg(n), "TYPE,CONTENT\ntask,T\n");
    choose(ImportSourceChoice::todoist, batch);
    written = takePicture(folder, "settings-import-failure-too-many-files", screen.window()) && written;
    imports.cancelWorkspaceImport();
    std::string wide("\xFF\xFE", 2);
    for (char c : std::string("TYPE,CONTENT\ntask,Hello\n")) wide += std::string{c, '\0'};
    choose(ImportSourceChoice::todoist, {write("Wide.csv", wide)});
    written = takePicture(folder, "settings-import-failure-encoding", screen.window()) && written;
    imports.cancelWorkspaceImport();
    return written;
}

bool ImportTab::saveMapping(const QDir& folder) {
    choose(ImportSourceChoice::todoist, {write("Launch.csv", launchExport)});
    bool written = takePicture(folder, "settings-import-mapping-one", screen.window());
    if (const auto* mapping = imports.importSessionState().as<ImportSessionState::Mapping>()) {
        auto draft = mapping->mapping.draft;
        draft.destinations[0].tasks[2].disposition = ImportTaskDisposition::skip();
        draft.destinations[0].projectName = "";
        imports.updateWorkspaceImportMapping(draft);
        QApplication::processEvents();
        written = takePicture(folder, "settings-import-mapping-reanalysing", screen.window()) && written;
        screen.settle();
        written = takePicture(folder, "settings-import-mapping-mixed", screen.window()) && written;
    }
    imports.cancelWorkspaceImport();
    choose(ImportSourceChoice::todoist,
           {write("Launch.csv", launchExport), write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\ntask,Screen applicants\n"),
            write("Offsite.csv", "TYPE,CONTENT\ntask,Pick dates\n")});
    written = takePicture(folder, "settings-import-mapping-three", screen.window()) && written;
    imports.cancelWorkspaceImport();
    std::string many = "TYPE,CONTENT\n";
    for (int row = 0; row < 24; ++row) many += "note,Stray note " + std::to_string(row) + "\n";
    many += "task,The one real task\n";
    choose(ImportSourceChoice::todoist, {write("Notes.csv", many)});
    written = takePicture(folder, "settings-import-mapping-many-issues", screen.window()) && written;
    imports.cancelWorkspaceImport();

    auto* source = pane->sourceSelection();
    source->setPreset(GenericCSVImportPreset::jira);
    choose(ImportSourceChoice::generic, {write("Jira export.csv", jiraExport)});
    written = takePicture(folder, "settings-import-generic-jira", screen.window()) && written;
    imports.cancelWorkspaceImport();
    source->setPreset(GenericCSVImportPreset::custom);
    choose(ImportSourceChoice::generic, {write("Tracker.csv", jiraExport)});
    written = takePicture(folder, "settings-import-generic-custom", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // A row without a title: the issue names its row, and the count line leaves it out.
    choose(ImportSourceChoice::generic, {write("Tracker.csv", "Title,Status,Due date\nFix login,To do,2026-03-01\n"
                                                              ",In Progress,2026-03-02\nShip notes,Done,31/02/2026\n")});
    // Scrolled to the end, where the destination card's count line and the issues are.
    screen.settle();
    QScrollArea* scroll = nullptr;
    for (QWidget* up = pane->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
    if (scroll) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    screen.settle();
    written = takePicture(folder, "settings-import-generic-custom-row-to-fix", screen.window()) && written;
    imports.cancelWorkspaceImport();
    if (scroll) scroll->verticalScrollBar()->setValue(0);
    return written;
}

bool ImportTab::savePreviews(const QDir& folder) {
    bool written = true;
    choose(ImportSourceChoice::todoist, {write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\n")});
    imports.showWorkspaceImportPreview();
    screen.settle();
    written = takePicture(folder, "settings-import-preview-one", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // The account already owns all but one of the shared projects it may own: a preview of
    // three new projects warns that they pass the limit.
    std::vector<SharedWorkspace> owned;
    for (std::int64_t n = 1; n < ImportLimits::maximumOwnedWorkspaces; ++n) {
        SharedWorkspace workspace;
        workspace.id =
            *UUID::parse(QStringLiteral("00000000-0000-0000-0000-0000000006%1").arg(n, 2, 10, QChar('0')).toStdString());
        workspace.name = "Client project " + std::to_string(n);
        workspace.role = SharedWorkspaceRole::owner;
        workspace.updatedAt = pictureTime;
        owned.push_back(std::move(workspace));
    }
    screen.store().setSharedWorkspaces(owned);
    choose(ImportSourceChoice::todoist,
           {write("Launch.csv", launchExport), write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\n"),
            write("Offsite.csv", "TYPE,CONTENT\ntask,Pick dates\n")});
    imports.showWorkspaceImportPreview();
    screen.settle();
    written = takePicture(folder, "settings-import-preview-over-quota", screen.window()) && written;
    imports.cancelWorkspaceImport();
    screen.store().setSharedWorkspaces({});
    std::string long_ = "TYPE,CONTENT\nnote,A stray note\n";
    for (int row = 0; row < 12; ++row) long_ += "task,Prepare shelf plan " + std::to_string(row + 1) + "\n";
    long_ += "section,Done\ntask,Archived plan\n";
    choose(ImportSourceChoice::todoist, {write("Launch.csv", launchExport), write("Retail.csv", long_)});
    imports.showWorkspaceImportPreview();
    screen.settle();
    if (auto* preview = pane->preview()) {
        preview->newProjectsBox()->box()->click();
        screen.settle();
    }
    return takePicture(folder, "settings-import-preview-several", screen.window()) && written;
}

bool ImportTab::saveProgress(const QDir& folder) {
    bool written = true;
    // Nobody is signed in here: the destination stops and offers its actions.
    if (auto* preview = pane->preview()) {
        preview->skippedContentBox()->box()->click();
        preview->importButton()->click();
        screen.settle();
        written = takePicture(folder, "settings-import-progress", screen.window()) && written;
        // Every status at once, as a longer run shows them one after another.
        ImportSettingsStateProjection statuses;
        statuses.projectCount = 6;
        const auto row = [](std::int64_t index, const char* name, ImportProgressStatus status,
                            std::optional<std::string> detail, std::vector<ImportUserAction> actions) {
            ImportProgressRow made;
            made.index = index;
            made.destinationName = name;
            made.status = status;
            made.detail = std::move(detail);
            made.actions = std::move(actions);
            return made;
        };
        statuses.progressRows = {
            row(0, "Launch", ImportProgressStatus::imported, "7 tasks", {}),
            row(1, "Hiring", ImportProgressStatus::checkingResult,
                "The request may have completed; Dovede is checking safely.", {}),
            row(2, "Retail", ImportProgressStatus::needsAttention,
                "Dovede couldn't reach the server. Check your connection and try again.",
                {ImportUserAction::retry, ImportUserAction::skip, ImportUserAction::stop}),
            row(3, "Offsite", ImportProgressStatus::importing, std::nullopt, {}),
            row(4, "Research", ImportProgressStatus::pending, std::nullopt, {}),
            row(5, "Archive", ImportProgressStatus::cancelled, std::nullopt, {}),
        };
        pane->progress()->update(statuses);
        app::ImportPaneParts::settleLayouts(pane->progress());
        screen.settle();
        written = takePicture(folder, "settings-import-progress-statuses", screen.window()) && written;
        imports.cancelWorkspaceImport();
        screen.settle();
        written = takePicture(folder, "settings-import-result", screen.window()) && written;
    }
    imports.beginNewWorkspaceImport();
    screen.settle();
    return written;
}

bool ImportTab::saveRecovery(const QDir& folder) {
    bool written = true;
    // Recovery of an import whose outcome was uncertain, each case as the session reaches it.
    PendingWorkspaceImportV1 receipt;
    receipt.attemptID = ImportAttemptID{*UUID::parse("00000000-0000-4000-8000-000000000077")};
    receipt.clientImportID = *UUID::parse("00000000-0000-4000-8000-000000000078");
    receipt.normalizedContentDigest = std::string(64, 'a');
    receipt.sourceFingerprint = std::string(64, 'b');
    receipt.destinationName = "Launch";
    receipt.recordedAt = pictureTime;
    const auto recover = [&] {
        imports.beginNewWorkspaceImport();
        imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
        QApplication::processEvents();
    };
    recover();
    written = takePicture(folder, "settings-import-recovery-checking", screen.window()) && written;
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ReceiptLookupFailed{
        0, receipt.attemptID, ImportFailure::of(ImportFailure::Kind::unauthenticated)}});
    screen.settle();
    written = takePicture(folder, "settings-import-recovery-sign-in", screen.window()) && written;
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ReceiptMissing{0, receipt.attemptID, true}});
    screen.settle();
    written = takePicture(folder, "settings-import-recovery-reselect", screen.window()) && written;
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ExistingReceiptImported{
        0, receipt.attemptID,
        ImportedWorkspaceResult{receipt.clientImportID, *UUID::parse("00000000-0000-4000-8000-000000000900"),
                                *UUID::parse("00000000-0000-4000-8000-000000000901"), 12}}});
    screen.settle();
    written = takePicture(folder, "settings-import-recovery-existing", screen.window()) && written;
    imports.beginNewWorkspaceImport();
    imports.sendWorkspaceImportEvent(
        ImportEvent{ImportEvent::PendingReceiptLoadFailed{PendingWorkspaceImportLoadFailure::corrupt}});
    screen.settle();
    written = takePicture(folder, "settings-import-recovery-corrupt", screen.window()) && written;
    if (auto* discard = pane != nullptr ? pane->recovery()->control(app::ImportRecoveryView::Control::discard) : nullptr) {
        discard->click();
        screen.settle();
        if (auto* question = pane->discardQuestion()) {
            written = takePictureOver(folder, "settings-import-discard-question", screen.window(), *question) && written;
            question->reject();
            screen.settle();
        }
    }
    if (auto* discard = pane->recovery()->control(app::ImportRecoveryView::Control::discard)) {
        discard->click();
        screen.settle();
        if (auto* question = pane->discardQuestion()) {
            written = takePictureOver(folder, "settings-import-recovery-discard", screen.window(), *question) && written;
            question->reject();
        }
    }
    return written;
}

}  // namespace

// The Import tab through its screens: the source cards (each preset, details open, a
// refused choice), reading, a failure, the mapping of one and of three Todoist exports,
// the Jira and custom column mapping, the preview of one and of several projects and past
// the limit of owned projects, the progress of an import that cannot reach the server, an
// unreadable receipt with its discard, and the result.
bool saveImport(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    screen.rest();
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    settings->openTab(DovedeSettingsTab::import);
    screen.rest();
    auto* pane = screen.window().findChild<app::ImportPane*>();
    if (pane == nullptr) return false;
    ImportTab tab{screen, pane, screen.store().imports(), QDir(QDir::temp().filePath("dovede-import-gallery"))};
    QDir().mkpath(tab.files.path());
    bool written = tab.saveSources(folder);
    written = tab.saveReading(folder) && written;
    written = tab.saveMapping(folder) && written;
    written = tab.savePreviews(folder) && written;
    written = tab.saveProgress(folder) && written;
    return tab.saveRecovery(folder) && written;
}

}  // namespace dovede::gallery
