// The application's window against the development server in this process: exports
// written here are imported through the Settings section's Import screens, and files the
// reader or the analysis refuses end on their sentence without reaching the server.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <set>

#include "app/screens/importing/ImportMappingView.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportPreviewView.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/SharedDeviceHarness.hpp"

using namespace dovede;

namespace import_pane_server_tests {

using Stage = ImportSettingsStage;

// One signed-up account with one device, and the main window shown over that device's store.
// choose() and importFromMapping() pump before they check or return, so a test can read the pane
// straight after calling them.
struct Window : testing::SharedDeviceHarness {
    AuthSession ann;
    testing::Device device;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    // Members are destroyed in reverse order, so the window goes before the store, the updater and
    // the quit deferral it was built over.
    std::unique_ptr<app::MainWindow> window;
    app::ImportPane* pane = nullptr;

    // The account is declared before the device, so the sign-up has finished when open() needs it.
    Window() : ann(signUp("ann@example.com")), device(open(ann, folder / "laptop")) {
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{*device.store, updates, quitDeferral, [] {}});
        window->resize(1200, 1400);
        window->show();
        device->selection().setSelectedNavigation(NavigationSection::settings);
        pump();
        auto* settings = window->findChild<app::SettingsScreen*>();
        // Throws instead of using QVERIFY, which by default only returns from the function it
        // stands in; the test would then carry on with a null pane.
        if (!settings) throw std::runtime_error("no settings section");
        settings->openTab(DovedeSettingsTab::import);
        pump();
        pane = window->findChild<app::ImportPane*>();
        if (!pane) throw std::runtime_error("no import pane");
    }

    // Handling Qt events can queue new store work and the other way round, so the two alternate
    // for four fixed rounds.
    void pump() {
        for (int turn = 0; turn < 4; ++turn) {
            settle();
            QApplication::processEvents();
        }
    }

    QString file(const std::string& name, const std::string& content) {
        const auto path = folder / name;
        // Binary mode keeps the bytes as given, which the UTF-16 case needs. The temporary stream
        // closes at the end of the statement, so the file is complete before its path is handed
        // out.
        std::ofstream(path, std::ios::binary) << content;
        return QString::fromStdString(path.string());
    }

    // Files chosen on a card, as the file dialog hands them over.
    void choose(ImportSourceChoice source, const QStringList& paths) {
        // select() takes only paths, so the source has to be set first.
        pane->setPendingSource(source);
        pane->select(paths);
        pump();
    }

    std::size_t workspacesOnServer() {
        return server.caller.call("GET", "/api/v1/workspaces", std::nullopt, ann.tokens.accessToken).body.size();
    }

    // From the mapping through the preview's confirmations to the end of the import.
    void importFromMapping() {
        QCOMPARE(pane->stage(), Stage::mapping);
        QVERIFY(pane->mapping()->continueButton()->isEnabled());
        pane->mapping()->continueButton()->click();
        pump();
        QCOMPARE(pane->stage(), Stage::preview);
        auto* preview = pane->preview();
        preview->newProjectsBox()->box()->click();
        // The second box is ticked only when its panel is shown. Launch.csv has a Done section,
        // whose task is skipped unless mapped otherwise; an import that skips nothing does not
        // ask.
        if (preview->skippedContentPanel()->isVisibleTo(preview)) preview->skippedContentBox()->box()->click();
        QVERIFY(preview->importButton()->isEnabled());
        preview->importButton()->click();
        pump();
        QCOMPARE(pane->stage(), Stage::finished);
    }
};

class ImportPaneServerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTodoistBatchAndAJiraExportAreImportedThroughTheScreens() {
        Window w;
        w.choose(ImportSourceChoice::todoist,
                 {w.file("Launch.csv", "TYPE,CONTENT\ntask,Pick a name\nsection,Done\ntask,Old draft\n"),
                  w.file("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\n")});
        w.importFromMapping();
        QCOMPARE(w.pane->title()->text(), QStringLiteral("Import complete"));
        QCOMPARE(w.workspacesOnServer(), std::size_t(2));

        w.pane->findChild<QPushButton*>("importAnother")->click();
        w.pump();
        // The preset is set before the file is chosen, because the choice is read with the preset
        // of that moment.
        w.pane->sourceSelection()->setPreset(GenericCSVImportPreset::jira);
        w.choose(ImportSourceChoice::generic,
                 {w.file("Jira.csv", "Summary,Issue key,Status\nFix login,APP-1,To Do\nShip release,APP-2,In Progress\n")});
        w.importFromMapping();
        QCOMPARE(w.workspacesOnServer(), std::size_t(3));
        // The imported project is the one open, its tasks on the board. Opening it reads its
        // events from the server, which lands a few turns of the queues after the import.
        const auto titles = [&] {
            std::set<std::string> shown;
            for (const auto& [id, item] : w.device->snapshot().workItems) shown.insert(item.title);
            return shown;
        };
        // Ends as soon as the title appears, or after 50 pumps of four turns each. Running out
        // does not fail here; the title checks below do that.
        for (int round = 0; round < 50 && !titles().contains("Fix login"); ++round) w.pump();
        const auto active = w.device->activeProjectID();
        const auto& bindings = w.device->sharedProjectBindings();
        // The open project must be one that is bound to a shared workspace, not a purely local
        // one.
        QVERIFY(std::ranges::any_of(bindings, [&](const SharedWorkspaceProjectBinding& binding) {
            return binding.localProjectID == active;
        }));
        QVERIFY(titles().contains("Fix login"));
        QVERIFY(titles().contains("Ship release"));
    }

    // All cases run through one window, each going back to the sources before the next, so the
    // single count at the end covers them all.
    void refusedFilesEndOnTheirSentenceAndReachNothing() {
        Window w;
        // The byte order mark FF FE is little-endian, so each character is followed by a zero
        // byte: T becomes 54 00.
        std::string utf16("\xFF\xFE", 2);
        for (char c : std::string("TYPE,CONTENT\ntask,Hello\n")) {
            utf16.push_back(c);
            utf16.push_back('\0');
        }
        const QString large = w.file("Large.csv", "");
        // Growing the empty file fills it with zeros up to 31,457,280 bytes, past the 25 MiB
        // limit, without building the content in memory.
        std::filesystem::resize_file(large.toStdString(), 30 * 1024 * 1024);
        QStringList many;
        // One more than the limit of 25. Each file is valid by itself, so only their number can be
        // the reason for the refusal.
        for (int i = 0; i < 26; ++i) many << w.file("p" + std::to_string(i) + ".csv", "TYPE,CONTENT\ntask,T\n");
        struct Case {
            const char* name;
            QStringList paths;
            QString sentence;
        };
        const std::vector<Case> cases{
            {"a malformed CSV", {w.file("Broken.csv", "TYPE,CONTENT\ntask,\"open\n")}, "CSV quoting is malformed"},
            {"a UTF-16 file", {w.file("Wide.csv", utf16)}, ""},
            {"a 30 MiB file", {large}, "The selected CSV exceeds the 25 MiB file limit."},
            {"26 files", many, "Choose no more than 25 Todoist project exports in one import."},
        };
        for (const auto& c : cases) {
            w.choose(ImportSourceChoice::todoist, c.paths);
            // The case name goes into the message, since a failing line in this loop would not
            // tell which file caused it.
            QVERIFY2(w.pane->stage() == Stage::preparationFailed, c.name);
            QVERIFY2(w.pane->failureMessage()->text().startsWith(c.sentence), c.name);
            QVERIFY2(!w.pane->failureMessage()->text().isEmpty(), c.name);
            w.pane->chooseAnotherFile()->click();
            w.pump();
        }
        QCOMPARE(w.workspacesOnServer(), std::size_t(0));
    }
};

}  // namespace import_pane_server_tests

using import_pane_server_tests::ImportPaneServerTests;

// The test class is declared in a .cpp file, so its moc output has to be included here for
// Q_OBJECT to link.
QTEST_MAIN(ImportPaneServerTests)
#include "ImportPaneServerTests.moc"
