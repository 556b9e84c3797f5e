// The Import pane over the store's import session with a recording server client, a
// scripted file chooser and the background work run by hand.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include "app/kit/sheets/KitAlert.hpp"
#include <QPushButton>
#include <QtTest>

#include <fstream>

#include "app/screens/importing/GenericColumnMappingCard.hpp"
#include "app/screens/importing/ImportDestinationCard.hpp"
#include "app/screens/importing/ImportMappingView.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportPreviewView.hpp"
#include "app/screens/importing/ImportProgressView.hpp"
#include "app/screens/importing/ImportRecoveryView.hpp"
#include "app/screens/importing/ImportResultView.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/importing/files/ImportFileReader.hpp"
#include "core/importing/presentation/ImportProgressPresentation.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "support/AccountStoreHarness.hpp"

using namespace dovede;
using namespace dovede::app;

namespace import_pane_tests {

using State = ImportSessionState;
using Stage = ImportSettingsStage;

// Answers each choice with the paths it was given, and remembers how it was asked.
struct ScriptedChooser : FileChooser {
    // While this is empty a request is recorded and nothing is selected, as when a person closes
    // the dialog. Once set it answers every later request too, until a test replaces it.
    std::optional<QStringList> answer;
    // One entry per request, in step with filters: true when several files may be chosen.
    std::vector<bool> askedForSeveral;
    std::vector<QStringList> filters;
    // The callback runs inside this call, not on a later turn. A test can therefore click a card
    // and find the session already analysing on the next line.
    void choose(QWidget*, bool several, const QStringList& nameFilters, std::function<void(const QStringList&)> onSelect) override {
        askedForSeveral.push_back(several);
        filters.push_back(nameFilters);
        if (answer) onSelect(*answer);
    }
};

// Three tasks: one before any section, one under Doing and one under Done. The Done task is
// skipped by default, so a preview of this export asks for both confirmations.
const std::string launchExport =
    "TYPE,CONTENT,DESCRIPTION\n"
    "task,Pick a name,Short and clear\n"
    "section,Doing\n"
    "task,Write copy,\n"
    "section,Done\n"
    "task,Old draft,\n";

// One issue for each of three statuses. The same text is read with the Jira preset in some tests
// and with the custom one in another.
const std::string jiraExport =
    "Summary,Issue key,Status,Description\n"
    "Fix login,APP-1,To Do,Broken on Safari\n"
    "Ship release,APP-2,In Progress,\n"
    "Old bug,APP-3,Done,\n";

// Holds a store and an unshown pane that share one hand-run worker, queue and scheduler. Nothing
// in the background moves until a test runs it, so the state between a click and its result can be
// inspected. The usual path is file(), choose() and then checks on state() or the pane.
struct Fixture {
    testing::AccountStoreHarness harness;
    ManualBackgroundExecutor worker;
    // Null until the store asks its factory for a client. If it asks again, this points to the
    // latest one, and that is where tests queue answers and read requests.
    std::shared_ptr<testing::FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    std::shared_ptr<ScriptedChooser> chooser = std::make_shared<ScriptedChooser>();
    // Addresses the pane asked to open; they are collected here, so no browser starts.
    std::vector<QUrl> opened;
    // The teams the pane is told the person may create projects in.
    std::vector<SharedTeam> teams;
    // Declared last and so destroyed first, while the store, the worker, the queue and the chooser
    // it was given still exist.
    std::unique_ptr<ImportPane> pane;

    Fixture() {
        store = harness.makeStore(
            [this](WorkspaceStore::Configuration& configuration) {
                // The factory and the pane's callbacks capture the fixture's address, so a fixture
                // has to stay where it was built.
                configuration.sharedAPIClientFactory =
                    [this](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
                    client = std::make_shared<testing::FakeSharedWorkspaceAPIClient>(url);
                    return client;
                };
            },
            &worker);
        harness.load(*store, "ann@example.com");
        // Work queued by loading the account is finished before a pane is built over the store's
        // imports.
        settle();
        // The teams are passed as a function that reads the member at each call, so a test can
        // change the list after the pane exists.
        pane = std::make_unique<ImportPane>(ImportPaneStores{WorkspaceStoreNotifications(*store), store->imports(),
                                                             [this] { return teams; }, worker, harness.queue, harness.scheduler,
                                                             chooser, [this](const QUrl& url) { opened.push_back(url); }});
        // The pane gets a size but is not shown. That is why the tests ask isHidden() or
        // isVisibleTo(): isVisible() would be false for everything inside an unshown pane.
        pane->resize(760, 1400);
    }

    ImportsStore& imports() { return store->imports(); }
    const State& state() { return imports().importSessionState(); }

    // Runs the background work and the main queue until both are quiet.
    void settle() {
        // Work on one side can queue work on the other, so both run until a turn in which neither
        // did anything. The limit of 100 ends a chain that keeps feeding itself. The scheduler's
        // clock is not moved here, so anything waiting for a delay stays waiting.
        for (int turn = 0; turn < 100; ++turn) {
            const auto ran = worker.runAll() + harness.queue.runUntilIdle();
            if (ran == 0) break;
        }
    }

    QString file(const std::string& name, const std::string& content) {
        const auto path = harness.folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return QString::fromStdString(path.string());
    }

    // Chooses files on a card and lets the analysis land.
    void choose(QPushButton* card, QStringList paths) {
        // The answer must be in place before the click, because the chooser calls back during it.
        chooser->answer = std::move(paths);
        card->click();
        settle();
    }

    // Expects the pane to be on its source selection. There is no settle() after Continue: the
    // step from mapping to preview happens within the click.
    void toPreview(const std::string& content = launchExport, const std::string& name = "Launch.csv") {
        choose(pane->sourceSelection()->todoistButton(), {file(name, content)});
        QVERIFY(state().is<State::Mapping>());
        QVERIFY(pane->mapping()->continueButton()->isEnabled());
        pane->mapping()->continueButton()->click();
        QCOMPARE(pane->stage(), Stage::preview);
    }
};

// Picks the menu entry shown with that title.
void pick(ImportPaneParts::MenuField* field, const QString& title) {
    // The text of an action can hold ampersands that only mark a shortcut, so titles are compared
    // with iconText, which gives "Design & <Research>" as a person reads it.
    for (QAction* action : field->choiceMenu()->actions()) {
        if (action->iconText() == title) {
            // Triggering a disabled action does nothing in Qt, so without this check the test
            // would fail later, at a place that does not name the entry.
            QVERIFY2(action->isEnabled(), qPrintable(title));
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no entry " + title));
}

// The recovery controls the screen shows, in the order of the enumeration.
std::vector<ImportRecoveryView::Control> shownControls(ImportRecoveryView* recovery) {
    using C = ImportRecoveryView::Control;
    std::vector<C> shown;
    // A control that is not offered comes back null. The result follows this fixed list, so
    // comparing it checks which controls exist, not where they stand on the screen.
    for (C control : {C::checkStatus, C::chooseTodoist, C::chooseJira, C::chooseCustom, C::checkAgain, C::done, C::discard})
        if (recovery->control(control)) shown.push_back(control);
    return shown;
}

// Each slot builds its own Fixture, so no receipt, draft or ticked box passes from one test to the
// next.
class ImportPaneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFirstScreenOffersBothSourcesWithTheJiraPresetAndNoError() {
        Fixture f;
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Import tasks"));
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
        auto* source = f.pane->sourceSelection();
        QVERIFY(source->presetButton(GenericCSVImportPreset::jira)->isChecked());
        QVERIFY(!source->todoistDetails()->isOpen());
        QVERIFY(!source->genericDetails()->isOpen());
        QVERIFY(source->selectionError()->isHidden());

        // The Todoist card asks for several files, the CSV card for one, both CSV or text.
        source->todoistButton()->click();
        // The chooser has no answer yet, so both clicks only record how they asked, and the pane
        // stays on the first screen.
        source->genericButton()->click();
        QCOMPARE(f.chooser->askedForSeveral, (std::vector<bool>{true, false}));
        QCOMPARE(f.chooser->filters.front().size(), 2);
        QVERIFY(f.chooser->filters.front().front().contains("*.csv"));

        // A help link opens its fixed address.
        source->todoistDetails()->setOpen(true);
        source->todoistDetails()->findChild<QPushButton*>("todoistHelp")->click();
        QCOMPARE(f.opened.size(), std::size_t(1));
        QCOMPARE(f.opened.front().scheme(), QStringLiteral("https"));
    }

    void chosenFilesBecomeTheSelectionOfTheirCard() {
        Fixture f;
        // Project names come from the file names without their extension. The third name is only a
        // space before .csv, which leaves nothing to show, so that project gets the name "Imported
        // tasks".
        f.chooser->answer = QStringList{f.file("Alpha.csv", "TYPE,CONTENT\ntask,A\n"), f.file("Beta.csv", "TYPE,CONTENT\ntask,B\n"),
                                        f.file(" .csv", "TYPE,CONTENT\ntask,C\n")};
        f.pane->sourceSelection()->todoistButton()->click();
        // Read before settle(), while the files still wait for the worker. The pointer refers into
        // the session state, so it is used only until the state moves on.
        const auto* analysing = f.state().as<State::Analysing>();
        QVERIFY(analysing);
        const auto* batch = std::get_if<ImportFileSelection::Source::TodoistBatch>(&analysing->request.selection.source.value);
        QVERIFY(batch);
        QCOMPARE(batch->projectNames.elements(), (std::vector<std::string>{"Alpha", "Beta", "Imported tasks"}));
        // The pane's reader holds the three files under the one token.
        QVERIFY(f.pane->fileReader().isWaiting(analysing->request.selection.token));
        f.settle();
        QVERIFY(f.state().is<State::Mapping>());
        QCOMPARE(f.pane->mapping()->destinationCardCount(), std::size_t(3));
        // Cards are numbered from one when there are several, so index 1 is "New project 2". A
        // single card is headed "New project" without a number.
        QCOMPARE(f.pane->mapping()->destinationCard(1)->heading()->text(), QStringLiteral("New project 2"));
    }

    void twoFilesOnTheCSVCardAreRefusedBeforeAnythingIsRead() {
        Fixture f;
        // Each file would be accepted alone, so their number is the only reason for the refusal.
        // The session is still in Selecting afterwards, which shows that no analysis was started.
        f.choose(f.pane->sourceSelection()->genericButton(), {f.file("a.csv", jiraExport), f.file("b.csv", jiraExport)});
        QVERIFY(f.state().is<State::Selecting>());
        QVERIFY(!f.pane->sourceSelection()->selectionError()->isHidden());
        QCOMPARE(f.pane->sourceSelection()->selectionError()->text(), QStringLiteral("Choose one generic CSV file."));
        // The next choice clears it.
        f.choose(f.pane->sourceSelection()->genericButton(), {f.file("a.csv", jiraExport)});
        QVERIFY(f.state().is<State::Mapping>());
    }

    void thePresetFollowsTheArrowKeysAndReturn() {
        Fixture f;
        // A hidden widget does not take the focus until it is shown, and this test moves the focus
        // between the two buttons.
        f.pane->show();
        auto* source = f.pane->sourceSelection();
        auto* jira = source->presetButton(GenericCSVImportPreset::jira);
        auto* custom = source->presetButton(GenericCSVImportPreset::custom);
        jira->setFocus();
        QTest::keyClick(jira, Qt::Key_Right);
        QCOMPARE(source->preset(), GenericCSVImportPreset::custom);
        // Custom is the last preset, so a second Right stays there and does not wrap round to
        // Jira.
        QTest::keyClick(custom, Qt::Key_Right);
        QCOMPARE(source->preset(), GenericCSVImportPreset::custom);
        QTest::keyClick(custom, Qt::Key_Left);
        QCOMPARE(source->preset(), GenericCSVImportPreset::jira);
        // Jira is the chosen preset at this point. Return picks the button that receives the key,
        // whichever one was chosen before.
        QTest::keyClick(custom, Qt::Key_Return);
        QCOMPARE(source->preset(), GenericCSVImportPreset::custom);
        // The Jira advice gives way to the column note; the size limit stays.
        QVERIFY(!source->genericDetails()->findChild<QPushButton*>("jiraHelp"));

        // Other CSV's choice is read with the custom preset.
        f.chooser->answer = QStringList{f.file("Export 2024.csv", jiraExport)};
        source->genericButton()->click();
        const auto* analysing = f.state().as<State::Analysing>();
        QVERIFY(analysing);
        const auto* preset = std::get_if<ImportFileSelection::Source::GenericPreset>(&analysing->request.selection.source.value);
        QVERIFY(preset);
        QCOMPARE(preset->preset, GenericCSVImportPreset::custom);
        // The generic import takes its project name from the file as well: "Export 2024.csv"
        // without its extension.
        QCOMPARE(preset->fallbackProjectName, std::string("Export 2024"));
    }

    void threeDestinationsInTheSettingsSectionKeepTheirFieldsFullHeight() {
        Fixture f;
        // The pane as the Settings section shows it: inside its scroll area, in a window
        // far shorter than three cards.
        ImportPane* pane = nullptr;
        // This is a second pane over the same imports store, next to the fixture's own unshown
        // one. It is built by the callback with the holder as its parent, so the settings screen's
        // widgets own it and the local pointer only borrows it.
        SettingsScreen settings({{DovedeSettingsTab::import, [&](QWidget* holder) {
                                      pane = new ImportPane(ImportPaneStores{WorkspaceStoreNotifications(*f.store),
                                                                             f.imports(), [] { return std::vector<SharedTeam>{}; },
                                                                             f.worker, f.harness.queue, f.harness.scheduler, f.chooser, {}},
                                                            holder);
                                      return pane;
                                  }}});
        settings.openTab(DovedeSettingsTab::import);
        settings.resize(1000, 700);
        settings.show();
        QApplication::processEvents();
        // The callback has to have run by now, since everything below goes through the pointer it
        // sets.
        QVERIFY(pane);
        // One export first, then back to the sources: the first card is kept for the next mapping.
        f.chooser->answer = QStringList{f.file("Launch.csv", launchExport)};
        pane->sourceSelection()->todoistButton()->click();
        f.settle();
        QApplication::processEvents();
        // Cancelling from the mapping leads back to the sources, from where the second choice is
        // made on the same pane.
        f.imports().cancelWorkspaceImport();
        f.settle();
        QApplication::processEvents();
        f.chooser->answer = QStringList{f.file("Launch.csv", launchExport), f.file("Hiring.csv", "TYPE,CONTENT\ntask,Post\n"),
                                        f.file("Offsite.csv", "TYPE,CONTENT\ntask,Dates\n")};
        pane->sourceSelection()->todoistButton()->click();
        // Measured before the event loop turns again: the next frame is drawn from this.
        f.settle();
        QCOMPARE(pane->mapping()->destinationCardCount(), std::size_t(3));
        for (std::size_t index = 0; index < 3; ++index) {
            auto* card = pane->mapping()->destinationCard(index);
            // The three fields have different types, so the list names QWidget* as the common one;
            // a plain braced list could not be deduced.
            for (QWidget* field : std::initializer_list<QWidget*>{card->nameField(), card->ownerField(), card->taskSetupField()}) {
                // A layout short of room squeezes its widgets below their size hint. The message
                // gives both heights, so a failure shows how much is missing.
                QVERIFY2(field->height() >= field->sizeHint().height(),
                         qPrintable(QStringLiteral("card %1, %2: %3 of %4")
                                        .arg(index)
                                        .arg(field->objectName())
                                        .arg(field->height())
                                        .arg(field->sizeHint().height())));
            }
        }
    }

    void aLargeExportKeepsTheReadingScreenUntilItsAnalysisAndCancelStopsIt() {
        Fixture f;
        const QString path = f.file("Large.csv", "");
        // Exactly 25 MiB, 26,214,400 bytes, which is the limit itself and still goes on to be
        // analysed. The file is all zeros, which is enough here because the analysis is stopped
        // before its result counts.
        std::filesystem::resize_file(path.toStdString(), 25 * 1024 * 1024);
        f.chooser->answer = QStringList{path};
        f.pane->sourceSelection()->todoistButton()->click();
        QCOMPARE(f.pane->stage(), Stage::analysing);
        QVERIFY(f.pane->readingCard()->isVisibleTo(f.pane.get()));
        // The read lands; the analysis is handed to a worker and not yet run.
        f.worker.runOne();
        f.harness.queue.runUntilIdle();
        QCOMPARE(f.pane->stage(), Stage::analysing);
        QVERIFY(f.worker.pendingCount() > 0);
        // Cancel takes effect within the click: the pane is back at the sources and no effect task
        // is counted, although the worker still holds the analysis.
        f.pane->readingCancel()->click();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
        QCOMPARE(f.imports().runningEffectTaskCount(), std::size_t(0));
        // The stopped analysis reports nothing when its worker ends.
        f.settle();
        QVERIFY(f.state().is<State::Selecting>());
    }

    void aFailureIsShownAsPlainTextAndChooseAnotherFileGoesBack() {
        Fixture f;
        // The quote before task is not closed, so the field runs to the end of the file and the
        // CSV is malformed. The markup inside it is there for the text format check.
        f.choose(f.pane->sourceSelection()->todoistButton(), {f.file("Broken.csv", "TYPE,CONTENT\n\"task,<b>open\n")});
        QCOMPARE(f.pane->stage(), Stage::preparationFailed);
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Dovede couldn't read this CSV"));
        // A QLabel left on its automatic format would render text that looks like markup. Plain
        // text shows whatever a message quotes as it was written.
        QCOMPARE(f.pane->failureMessage()->textFormat(), Qt::PlainText);
        QVERIFY(!f.pane->failureMessage()->text().isEmpty());
        f.pane->chooseAnotherFile()->click();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
    }

    void aMixedSectionSetToBacklogAndTheReanalysisRow() {
        Fixture f;
        // Both tasks stand under Done, so they start with the same destination and the section has
        // one menu.
        const std::string mixed = "TYPE,CONTENT\nsection,Done\ntask,First\ntask,Second\n";
        f.choose(f.pane->sourceSelection()->todoistButton(), {f.file("Mixed.csv", mixed)});
        auto* mapping = f.pane->mapping();
        auto* card = mapping->destinationCard(0);
        QCOMPARE(card->heading()->text(), QStringLiteral("New project"));
        // Make the Done section mixed: one task to In Progress through a draft edit.
        auto draft = f.state().as<State::Mapping>()->mapping.draft;
        // Only the first task moves. The second keeps what the section gave it, and two different
        // destinations in one section are what the menu calls "Mixed".
        draft.destinations[0].tasks[0].disposition = ImportTaskDisposition::inMotion();
        // The edit is taken at once, but its analysis waits for the worker. The checks before the
        // next settle() see the pane in between.
        f.imports().updateWorkspaceImportMapping(draft);
        // While the edit is analysed: the row, the hint and a disabled Continue.
        QVERIFY(mapping->checkingRow()->isVisibleTo(mapping));
        QVERIFY(!mapping->continueButton()->isEnabled());
        QCOMPARE(mapping->footerHint()->text(), QStringLiteral("Checking your changes\u2026"));
        f.settle();
        QVERIFY(!mapping->checkingRow()->isVisibleTo(mapping));
        auto menus = card->sectionMenus();
        QCOMPARE(menus.size(), std::size_t(1));
        QCOMPARE(menus[0]->title(), QStringLiteral("Mixed"));
        QCOMPARE(menus[0]->accessibleName(), QStringLiteral("Destination for Done"));
        // One choice on the section covers both tasks, the one edited by hand included, which is
        // why the count line then speaks of 2 tasks.
        pick(menus[0], "Backlog");
        f.settle();
        QCOMPARE(card->sectionMenus()[0]->title(), QStringLiteral("Backlog"));
        QCOMPARE(card->countLine()->text().contains("2 tasks ready to import"), true);
        // Without teams the owner is a fixed "Just me" and one board per person.
        QCOMPARE(card->ownerField()->title(), QStringLiteral("Just me"));
        QCOMPARE(card->taskSetupHelp()->text(), QStringLiteral("Projects owned by you use personal boards."));
    }

    void theOwnerPickerOffersTheTeamsAndTheTeamBoard() {
        Fixture f;
        SharedTeam design;
        design.id = *UUID::parse("00000000-0000-0000-0000-000000000101");
        design.name = "Design & <Research>";
        f.teams = {design};
        f.choose(f.pane->sourceSelection()->todoistButton(), {f.file("Launch.csv", launchExport)});
        // The card pointer is kept for the whole test: later edits must update this card and not
        // replace it.
        auto* card = f.pane->mapping()->destinationCard(0);
        // Reads the current state at each call and returns a copy, since every edit can replace
        // the mapping and leave an earlier reference behind.
        const auto authority = [&] { return f.state().as<State::Mapping>()->mapping.draft.destinations[0].authority; };
        // Unlike pick(), this finds an entry without triggering it, so a disabled one can be
        // looked at.
        const auto entry = [](ImportPaneParts::MenuField* field, const QString& title) -> QAction* {
            for (QAction* action : field->choiceMenu()->actions())
                if (action->iconText() == title) return action;
            return nullptr;
        };

        // Every destination starts as the person's own, with a way to a team.
        QCOMPARE(card->ownerField()->title(), QStringLiteral("Just me"));
        QStringList owners;
        for (QAction* action : card->ownerField()->choiceMenu()->actions()) owners << action->iconText();
        QCOMPARE(owners, (QStringList{"Just me", "Design & <Research>"}));
        QCOMPARE(card->taskSetupHelp()->text(), QStringLiteral("Choose a team owner to use one collective board."));
        // The team board is listed even without a team, but disabled, so the help line above can
        // say how to get it.
        QVERIFY(!entry(card->taskSetupField(), "Collective board")->isEnabled());

        // A team owner keeps the task setup and opens the team board.
        pick(card->ownerField(), "Design & <Research>");
        f.settle();
        QCOMPARE(authority().ownerTeamID, std::optional<UUID>(design.id));
        // Choosing a team only makes the collective board available. The mode stays personal until
        // it is picked.
        QCOMPARE(authority().boardMode, ProjectBoardMode::personal);
        QCOMPARE(card->ownerField()->title(), QStringLiteral("Design & <Research>"));
        QCOMPARE(card->taskSetupHelp()->text(), QStringLiteral("Choose separate personal boards or one team board."));
        pick(card->taskSetupField(), "Collective board");
        f.settle();
        QCOMPARE(authority().boardMode, ProjectBoardMode::collective);
        QVERIFY(f.pane->mapping()->continueButton()->isEnabled());

        // Back to "Just me": the team board goes with the team, in the same edit.
        pick(card->ownerField(), "Just me");
        f.settle();
        QCOMPARE(authority().ownerTeamID, std::optional<UUID>());
        QCOMPARE(authority().boardMode, ProjectBoardMode::personal);
        QCOMPARE(card->taskSetupField()->title(), QStringLiteral("Personal boards"));

        // A team that is no longer offered: the first option shows, the draft keeps the team.
        pick(card->ownerField(), "Design & <Research>");
        f.settle();
        f.teams.clear();
        // A change in the plain list sends no signal, so the pane is told to read it again.
        f.pane->refresh();
        QCOMPARE(card->ownerField()->title(), QStringLiteral("Just me"));
        QCOMPARE(authority().ownerTeamID, std::optional<UUID>(design.id));
        // The help line follows the draft, which still has a team as its owner, and not the title
        // of the owner menu. That is why it differs from the line shown for "Just me".
        QCOMPARE(card->taskSetupHelp()->text(), QStringLiteral("Choose separate personal boards or one team board."));
    }

    void typingANameLeavesEveryOtherWidgetAndMenuAsItWas() {
        Fixture f;
        SharedTeam design;
        design.id = *UUID::parse("00000000-0000-0000-0000-000000000102");
        design.name = "Design";
        f.teams = {design};
        f.choose(f.pane->sourceSelection()->todoistButton(),
                 {f.file("Launch.csv", launchExport), f.file("Hiring.csv", "TYPE,CONTENT\nsection,Open\ntask,Post\n"),
                  f.file("Offsite.csv", "TYPE,CONTENT\ntask,Dates\n")});
        auto* mapping = f.pane->mapping();
        QCOMPARE(mapping->destinationCardCount(), std::size_t(3));
        // Launch has two named sections, and its first task stands before both. That task needs a
        // destination as well, so there are three menus and not two.
        QCOMPARE(mapping->destinationCard(0)->sectionMenus().size(), std::size_t(3));
        const auto destination = [&](std::size_t i) { return f.state().as<State::Mapping>()->mapping.draft.destinations.at(i); };
        // Everything a card holds, down to the entries of its menus, by identity.
        const auto heldBy = [&](std::size_t i) {
            auto* card = mapping->destinationCard(i);
            std::vector<QObject*> held;
            for (QWidget* widget : card->findChildren<QWidget*>()) held.push_back(widget);
            for (auto* menu : card->findChildren<ImportPaneParts::MenuField*>())
                for (QAction* action : menu->choiceMenu()->actions()) held.push_back(action);
            return held;
        };
        std::vector<std::vector<QObject*>> before;
        for (std::size_t i = 0; i < 3; ++i) before.push_back(heldBy(i));

        auto* name = mapping->destinationCard(1)->nameField();
        // Each of the five characters is an edit of its own, and none is analysed in between. The
        // draft has the full name "Hiring plan" before the worker runs.
        QTest::keyClicks(name, " plan");
        QCOMPARE(destination(1).projectName, std::string("Hiring plan"));
        // Checked twice: here with the analysis still pending and again once it has landed, since
        // either update could rebuild the cards.
        for (std::size_t i = 0; i < 3; ++i) QVERIFY2(heldBy(i) == before[i], qPrintable(QString("card %1 while analysing").arg(i)));
        f.settle();
        QCOMPARE(name->text(), QStringLiteral("Hiring plan"));
        for (std::size_t i = 0; i < 3; ++i) QVERIFY2(heldBy(i) == before[i], qPrintable(QString("card %1 analysed").arg(i)));

        // Another card's edit applies to the draft as it is now: the typed name stays.
        auto* offsite = mapping->destinationCard(2);
        pick(offsite->ownerField(), "Design");
        f.settle();
        QCOMPARE(destination(2).authority.ownerTeamID, std::optional<UUID>(design.id));
        QCOMPARE(destination(1).projectName, std::string("Hiring plan"));
        QCOMPARE(offsite->ownerField()->title(), QStringLiteral("Design"));
        // The first card has had no edit at all, so its widgets and menu entries must still be the
        // very same objects.
        QVERIFY(heldBy(0) == before[0]);

        // The entry already chosen, chosen again, keeps its tick.
        auto* setup = mapping->destinationCard(0)->taskSetupField();
        // Triggering a checkable action outside an exclusive group flips it, so the ticked entry
        // would lose its tick if the field did not keep it in line with the draft.
        pick(setup, "Personal boards");
        f.settle();
        QVERIFY(setup->choiceMenu()->actions().at(0)->isChecked());
    }

    void theJiraCardResetsStatusesTogglesRetainingAndListsTheURLProblem() {
        Fixture f;
        f.choose(f.pane->sourceSelection()->genericButton(), {f.file("Jira.csv", jiraExport)});
        QVERIFY(f.state().is<State::Mapping>());
        auto* card = f.pane->mapping()->genericCard();
        QCOMPARE(card->title()->text(), QStringLiteral("Jira preset"));
        QVERIFY(card->jiraBaseURLField()->isVisibleTo(card));
        QCOMPARE(f.pane->mapping()->destinationCard(0)->findChild<QWidget*>("todoistSections")->isVisibleTo(card->window()), false);

        // Every status to Skip by hand, then the status column chosen again: all Backlog.
        auto statuses = card->statusMenus();
        QVERIFY(!statuses.empty());
        // One status is moved off Backlog first; otherwise the reset below could not be told from
        // nothing having happened.
        pick(statuses[0], "Skip");
        f.settle();
        // The menus are fetched again after each analysis, because choosing a column can change
        // which statuses there are.
        QCOMPARE(card->statusMenus()[0]->title(), QStringLiteral("Skip"));
        pick(card->fieldMenu(GenericColumnField::status), "Status");
        f.settle();
        for (auto* menu : card->statusMenus()) QCOMPARE(menu->title(), QStringLiteral("Backlog"));

        // The retain toggle sends its list, and off empties it.
        card->retainToggle()->box()->click();
        f.settle();
        const auto& mapping = f.state().as<State::Mapping>()->mapping.genericConfiguration->mapping;
        // Compared with the list and not with a fixed value, so the check holds whichever way the
        // box started.
        QCOMPARE(card->retainToggle()->isChecked(), !mapping.retainedColumns.empty());

        // A base URL with a path is kept as typed and listed as a problem.
        QTest::keyClicks(card->jiraBaseURLField(), "https://example.atlassian.net/browse");
        f.settle();
        QCOMPARE(card->jiraBaseURLField()->text(), QStringLiteral("https://example.atlassian.net/browse"));
        auto* issues = f.pane->mapping()->issuesCard();
        QVERIFY(issues->isVisibleTo(f.pane.get()));
        bool listed = false;
        // The card can list several problems and their order is not part of this test, so any line
        // with this beginning will do.
        for (auto* line : issues->findChildren<QLabel*>())
            listed = listed || line->text().startsWith("Jira base URL must be an HTTPS origin");
        QVERIFY(listed);
        QVERIFY(!f.pane->mapping()->continueButton()->isEnabled());
    }

    void theQuotaLineFollowsTheRefreshedWorkspaceList() {
        Fixture f;
        f.toPreview();
        // The same label is read before and after the refresh, so the open preview must update it
        // in place. It starts at 25 of 25 because the account owns no workspace yet.
        auto* line = f.pane->preview()->quotaLine();
        QVERIFY2(line->text().contains("25 of 25 owner slots"), qPrintable(line->text()));
        // A refresh while the preview is open finds every owner slot taken.
        std::vector<SharedWorkspace> owned(25);
        for (auto& workspace : owned) {
            workspace.id = UUID::random();
            workspace.name = "Owned";
            workspace.role = SharedWorkspaceRole::owner;
        }
        f.store->setSharedWorkspaces(owned);
        f.settle();
        QVERIFY2(line->text().contains("only 0 owner slots"), qPrintable(line->text()));
    }

    void importIsEnabledOnlyByTheConfirmationsAndEachButtonActs() {
        Fixture f;
        f.toPreview();
        auto* preview = f.pane->preview();
        // The Done section is skipped by default: both boxes are asked for.
        QVERIFY(preview->skippedContentPanel()->isVisibleTo(preview));
        QCOMPARE(preview->importButton()->text(), QStringLiteral("Import project"));
        // The boxes are tried in turn: none ticked, one, both, then one cleared again. Import must
        // follow their current state and not stay enabled once both have been ticked.
        QVERIFY(!preview->importButton()->isEnabled());
        preview->newProjectsBox()->box()->click();
        QVERIFY(!preview->importButton()->isEnabled());
        preview->skippedContentBox()->box()->click();
        QVERIFY(preview->importButton()->isEnabled());
        preview->newProjectsBox()->box()->click();
        QVERIFY(!preview->importButton()->isEnabled());
        preview->newProjectsBox()->box()->click();

        // The server is not reached: the destination waits with its actions.
        preview->importButton()->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::progress);
        QCOMPARE(f.pane->progress()->cancelButton()->text(), QStringLiteral("Cancel import"));
        auto* row = f.pane->progress()->row(0);
        QVERIFY(row);
        // The row shows the session's status word.
        const auto projected = ImportSettingsProjection::project(f.state()).progressRows.at(0);
        QCOMPARE(row->findChild<QLabel*>("statusWord")->text(),
                 QString::fromStdString(ImportProgressPresentation::statusLook(projected.status).text));
        // Cancelling a running import ends on the result screen and not at the sources, so the
        // person sees how each destination ended.
        f.pane->progress()->cancelButton()->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::finished);

        // Import another CSV: a fresh start with both boxes unticked.
        f.pane->result()->importAnotherButton()->click();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
        QVERIFY(!f.pane->confirmedNewProjects());
        QVERIFY(!f.pane->confirmedSkippedContent());
    }

    void anImportOverTheRequestLimitSaysSoAndSendsNothing() {
        Fixture f;
        // Within the file limit, but every backslash is written twice in the request.
        std::string heavy = "TYPE,CONTENT,DESCRIPTION\n";
        // 450 tasks with 32,000 backslashes each make about 14.4 million bytes, well below the 25
        // MiB a file may have. Doubled in the request they come to about 28.8 million.
        const std::string summary(32'000, '\\');
        for (int task = 0; task < 450; ++task) heavy += "task,Step " + std::to_string(task) + "," + summary + "\n";
        f.toPreview(heavy, "Heavy.csv");
        auto* preview = f.pane->preview();
        QVERIFY(preview->commitError()->isHidden());
        // This export has no section, so nothing is skipped and one box is enough to enable
        // Import.
        preview->newProjectsBox()->box()->click();
        QVERIFY(preview->importButton()->isEnabled());
        preview->importButton()->click();
        f.settle();
        // The pane stays on the preview instead of moving to progress, and the client has seen no
        // request: the refusal comes before anything is sent.
        QCOMPARE(f.pane->stage(), Stage::preview);
        QVERIFY(!preview->commitError()->isHidden());
        QCOMPARE(preview->commitError()->text(), QStringLiteral("This import could not be prepared within the request limits."));
        QCOMPARE(preview->commitError()->textFormat(), Qt::PlainText);
        QVERIFY(f.client->importRequests.empty());
        // Leaving the preview drops the sentence.
        preview->startOverButton()->click();
        f.toPreview();
        QVERIFY(f.pane->preview()->commitError()->isHidden());
    }

    void startOverUnticksAndATitleHoldingMarkupIsShownLiterally() {
        Fixture f;
        f.toPreview("TYPE,CONTENT\ntask,<b>Bold</b> & <i>more</i>\n", "Markup.csv");
        auto* preview = f.pane->preview();
        QVERIFY(!preview->skippedContentPanel()->isVisibleTo(preview));
        bool literal = false;
        for (auto* line : preview->destinations()->findChildren<QLabel*>()) {
            // True only when a label holds the title character for character and is set to plain
            // text. The text alone would not prove it, since a label that renders markup returns
            // the same string.
            if (line->text() == QStringLiteral("<b>Bold</b> & <i>more</i>")) literal = line->textFormat() == Qt::PlainText;
        }
        QVERIFY(literal);
        preview->newProjectsBox()->box()->click();
        QVERIFY(preview->importButton()->isEnabled());
        preview->startOverButton()->click();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
        QVERIFY(!f.pane->confirmedNewProjects());
    }

    void aReceiptUnderRecoveryShowsEachCaseWithItsControls() {
        using C = ImportRecoveryView::Control;
        using APIKind = WorkspaceImportAPIError::Kind;
        Fixture f;
        // This is the store's own receipt storage. Saving here before the restore stands for an
        // app that was closed while its import was still open.
        auto receipts = servicesOf(*f.store).folder.pendingWorkspaceImportStore();
        PendingWorkspaceImportV1 receipt;
        receipt.attemptID = ImportAttemptID{*UUID::parse("00000000-0000-4000-8000-000000000077")};
        receipt.clientImportID = *UUID::parse("00000000-0000-4000-8000-000000000078");
        receipt.normalizedContentDigest = std::string(64, 'a');
        receipt.sourceFingerprint = std::string(64, 'b');
        receipt.destinationName = "Launch <b>plan</b>";
        // Older than the server's grace period: a receipt the server never saw asks for the file.
        receipt.recordedAt = f.harness.scheduler.now().addingMicroseconds(-600'000'000);
        QVERIFY(receipts->save(receipt));
        auto* recovery = f.pane->recovery();

        // The check: its sentence beside the spinner, nothing to press. The server is
        // not reached, so the session waits to ask again.
        f.imports().restorePendingWorkspaceImportIfPresent();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::recovery);
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Checking import status"));
        QVERIFY(recovery->spinner()->isVisibleTo(recovery));
        QCOMPARE(recovery->detail()->textFormat(), Qt::PlainText);
        QVERIFY(recovery->detail()->text().contains("Launch <b>plan</b>"));
        QVERIFY(shownControls(recovery).empty());
        QVERIFY(!recovery->notice()->isVisibleTo(recovery));

        // Signed out on the server: one button, which checks again.
        f.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::unauthenticated)));
        // settle() does not move the clock, so the retry only comes due here.
        f.harness.scheduler.advance(600, f.harness.queue);
        f.settle();
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Sign in to check the import"));
        QCOMPARE(recovery->detail()->text(),
                 QStringLiteral("Sign in, then check whether Launch <b>plan</b> was created."));
        QVERIFY(!recovery->spinner()->isVisibleTo(recovery));
        QCOMPARE(shownControls(recovery), (std::vector<C>{C::checkStatus}));

        // Not on the server and past its grace: the original file is asked for.
        f.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::receiptNotFound)));
        // The session has already asked by itself, so later checks count from this point: one
        // lookup for checkStatus and a second one for checkAgain.
        const auto lookups = f.client->importLookups.size();
        recovery->control(C::checkStatus)->click();
        f.settle();
        QCOMPARE(f.client->importLookups.size(), lookups + 1);
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Select the original CSV"));
        QCOMPARE(shownControls(recovery), (std::vector<C>{C::chooseTodoist, C::chooseJira, C::chooseCustom, C::checkAgain}));
        QCOMPARE(recovery->control(C::chooseJira)->text(), QStringLiteral("Choose Jira CSV"));
        QCOMPARE(recovery->control(C::checkAgain)->text(), QStringLiteral("Check status again"));
        // "Choose Jira CSV" asks for one file with the Jira preset, whatever was set before.
        f.pane->sourceSelection()->setPreset(GenericCSVImportPreset::custom);
        // The chooser still has no answer, so the request is recorded and nothing is selected. The
        // pane stays in recovery, where the next button can be pressed.
        recovery->control(C::chooseJira)->click();
        QCOMPARE(f.chooser->askedForSeveral.back(), false);
        QCOMPARE(f.pane->pendingSource(), ImportSourceChoice::generic);
        QCOMPARE(f.pane->sourceSelection()->preset(), GenericCSVImportPreset::jira);
        recovery->control(C::chooseTodoist)->click();
        QCOMPARE(f.chooser->askedForSeveral.back(), false);
        QCOMPARE(f.pane->pendingSource(), ImportSourceChoice::todoist);
        recovery->control(C::checkAgain)->click();
        f.settle();
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Checking import status"));
        QCOMPARE(f.client->importLookups.size(), lookups + 2);
    }

    void anExistingImportIsShownFromItsRowAndDoneStartsAgain() {
        using C = ImportRecoveryView::Control;
        using APIKind = WorkspaceImportAPIError::Kind;
        Fixture f;
        f.toPreview();
        // The refusal is queued before Import is pressed. It tells the session that the server
        // holds this import with other content, which leads to the action to show it.
        f.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::digestConflict)));
        auto* preview = f.pane->preview();
        preview->newProjectsBox()->box()->click();
        preview->skippedContentBox()->box()->click();
        preview->importButton()->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::progress);
        // The row offers its actions in order, each in its colour's role.
        auto* row = f.pane->progress()->row(0);
        QVERIFY(row);
        // Actions are found by object name, so a change of wording fails on the text check below
        // and not on a missing button.
        auto* show = row->findChild<QPushButton*>("action-show-existing");
        QVERIFY(show);
        QCOMPARE(show->text(), QStringLiteral("Show existing import"));
        QVERIFY(row->findChild<QPushButton*>("action-stop"));
        QCOMPARE(row->findChild<QLabel*>("statusWord")->text(), QStringLiteral("Needs attention"));

        WorkspaceImportResultV1 found;
        // The ID and the digest are copied from the request just sent, so the answer describes the
        // same import; the test could not know them beforehand.
        found.clientImportID = f.client->importRequests.back().clientImportID;
        found.normalizedContentDigest = f.client->importRequests.back().normalizedContentDigest;
        found.workspaceID = *UUID::parse("00000000-0000-4000-8000-000000000900");
        found.projectID = *UUID::parse("00000000-0000-4000-8000-000000000901");
        // One task also covers the singular: the sentence must say "1 task".
        found.importedTaskCount = 1;
        f.client->importLookupAnswers.push_back(found);
        show->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::recovery);
        QCOMPARE(f.pane->title()->text(), QStringLiteral("An existing import was found"));
        QCOMPARE(f.pane->recovery()->detail()->text(), QStringLiteral("The existing import created 1 task."));
        QCOMPARE(shownControls(f.pane->recovery()), (std::vector<C>{C::done}));
        f.pane->recovery()->control(C::done)->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
    }

    void aReceiptFromANewerVersionOnlyShowsTheNotice() {
        Fixture f;
        // Cast to the concrete store, because the test needs the path of its file to write it by
        // hand. The cast gives null if the services use another kind.
        const auto receipts = std::dynamic_pointer_cast<PendingWorkspaceImportStore>(servicesOf(*f.store).folder.pendingWorkspaceImportStore());
        QVERIFY(receipts);
        // No receipt has been saved yet, so the folder may not exist, and opening the file would
        // then fail without a word.
        std::filesystem::create_directories(receipts->url().parent_path());
        // Written as raw text, since saving a receipt through the store would give it the version
        // this program knows.
        std::ofstream(receipts->url()) << R"({"contract_version": "dovede.pending-workspace-import.v2"})";
        f.imports().restorePendingWorkspaceImportIfPresent();
        f.settle();
        auto* recovery = f.pane->recovery();
        QCOMPARE(f.pane->title()->text(), QStringLiteral("Import recovery needs attention"));
        QCOMPARE(recovery->detail()->text(), QStringLiteral("Update Dovede before changing or discarding this pending import."));
        // Not even Discard is offered: a newer version may still be able to finish this import, so
        // the only advice is to update.
        QVERIFY(shownControls(recovery).empty());
        QVERIFY(recovery->notice()->isVisibleTo(recovery));
        QCOMPARE(recovery->notice()->text(), QStringLiteral("Dovede will not discard this recovery state automatically."));
        // Nothing here removes it.
        QVERIFY(std::filesystem::exists(receipts->url()));
    }

    void anUnreadableReceiptIsDiscardedOnlyAfterTheQuestion() {
        Fixture f;
        const auto receipts = std::dynamic_pointer_cast<PendingWorkspaceImportStore>(servicesOf(*f.store).folder.pendingWorkspaceImportStore());
        QVERIFY(receipts);
        std::filesystem::create_directories(receipts->url().parent_path());
        // This is not JSON at all, so no version can be read from it. Unlike a receipt from a
        // newer version, it may be discarded, but only after a question.
        std::ofstream(receipts->url()) << "{ not a receipt";
        f.imports().restorePendingWorkspaceImportIfPresent();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::recovery);
        auto* recovery = f.pane->recovery();
        QVERIFY(recovery->notice()->isVisibleTo(recovery));
        auto* discard = recovery->control(ImportRecoveryView::Control::discard);
        QVERIFY(discard);
        discard->click();
        // The question is open as soon as the click returns, so the dialog does not block in a
        // loop of its own and the test can answer it.
        QVERIFY(f.pane->discardQuestion());
        // Cancelling keeps the data.
        f.pane->discardQuestion()->reject();
        QCOMPARE(f.pane->stage(), Stage::recovery);
        // The control is fetched again and not reused, and the second press must ask afresh.
        recovery->control(ImportRecoveryView::Control::discard)->click();
        f.pane->discardQuestion()->findChild<QPushButton*>("confirmDiscard")->click();
        f.settle();
        QCOMPARE(f.pane->stage(), Stage::sourceSelection);
        // Going back to the sources is not enough: with the file still there, the next start would
        // find the same unreadable receipt.
        QVERIFY(!std::filesystem::exists(receipts->url()));
    }
};

}  // namespace import_pane_tests

using import_pane_tests::ImportPaneTests;

QTEST_MAIN(ImportPaneTests)
#include "ImportPaneTests.moc"
