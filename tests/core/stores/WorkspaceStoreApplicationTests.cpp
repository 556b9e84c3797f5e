/*
 * Opens the application's store over a data folder in a scratch directory and checks what it
 * reads, writes and refuses there. ApplicationHarness supplies the folder, the virtual clock and
 * the main queue. Most tests prepare files or a first store, close it, open another and compare
 * its state with the files. A store holds its folder while it lives, so it has to be reset or
 * leave its scope before the next one can open the same data. In the background tests the result
 * of the read arrives only once the queue is run.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/ScratchFolder.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

namespace dovede {
namespace workspace_store_application_tests {

using testing::ScratchFolder;
using testing::StoreHarness;

// expectFallback also requires the message to be longer than this prefix, so the reason must
// follow it.
constexpr std::string_view unavailable = "Local workspace data is unavailable. ";

// The application's store over a scratch data folder, on the virtual clock.
struct ApplicationHarness : StoreHarness {
    // The stores opened by a test work on files in here, so the harness has to be declared before
    // them and outlive them.
    ScratchFolder folder;

    std::filesystem::path dataFolder() const { return folder / "Dovede"; }

    // Each call makes an independent store over the same path. Nothing here closes an earlier one,
    // so a caller who wants the data must have released it first.
    std::unique_ptr<WorkspaceStore> open(bool inBackground = false) {
        WorkspaceStore::ApplicationOptions options;
        options.separatesAgentTasks = true;
        // The path is captured by value, so the function stays valid however long the store keeps
        // it.
        options.liveRuntimePaths = [path = dataFolder()]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
            return WorkspaceRuntimePaths(path);
        };
        // The aliasing constructor with an empty owner gives a shared_ptr that points at the
        // scheduler but never deletes it. The scheduler belongs to the harness, which must
        // therefore outlive the store.
        options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
        options.readsDataFolderInBackground = inBackground;
        return makeApplicationWorkspaceStore(runtime(), std::move(options));
    }

    // The store made before the folder is read: the read's answer waits on the main queue.
    std::unique_ptr<WorkspaceStore> openInBackground() { return open(true); }

    // Checks the whole fallback: a sentence with a reason, no log, no repository, an empty
    // snapshot and the initial catalog. A failed ASSERT in here ends only this helper, and the
    // calling test goes on.
    void expectFallback(WorkspaceStore& store) const {
        ASSERT_TRUE(store.lastError());
        // A copy, because the refused write below has to leave this very sentence in place and not
        // put its own there.
        const auto before = store.lastError();
        EXPECT_TRUE(store.lastError()->starts_with(unavailable)) << *store.lastError();
        EXPECT_GT(store.lastError()->size(), unavailable.size());
        EXPECT_FALSE(servicesOf(store).folder.hasProjectLog());
        EXPECT_FALSE(servicesOf(store).folder.projectRepository());
        EXPECT_EQ(store.snapshot(), WorkspaceSnapshot::empty());
        EXPECT_EQ(servicesOf(store).folder.projectCatalog(), WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
        // Writes are refused rather than kept in memory only.
        EXPECT_FALSE(store.editing().createWorkItem("Lost", "", WorkStatus::backlog, ""));
        EXPECT_EQ(store.lastError(), before);
        EXPECT_EQ(store.snapshot(), WorkspaceSnapshot::empty());
    }
};

// The first open creates the catalog on disk and makes its one project active. The project is
// listed although its history is still empty.
TEST(WorkspaceStoreApplication, ANewDataFolderStartsWithTheIntroductionProject) {
    ApplicationHarness harness;
    auto store = harness.open();

    EXPECT_FALSE(store->lastError());
    ASSERT_TRUE(servicesOf(*store).folder.hasProjectLog());
    ASSERT_EQ(store->projects().list().size(), 1u);
    EXPECT_EQ(store->projects().list().front().name, "Start Here");
    EXPECT_EQ(store->projects().list().front().introductionVersion, 1);
    EXPECT_EQ(store->activeProjectID(), store->projects().list().front().id);
    EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / "projects.json"));
    EXPECT_EQ(store->snapshot(), WorkspaceSnapshot::empty());
    EXPECT_TRUE(store->board().separatesAgentTasks());
    EXPECT_EQ(store->deletion().undoDeleteWindow(), 30);
    // Both checks are needed: an identifier that begins with "command.local." also begins with
    // "command.", so the first alone could not tell the two forms apart.
    EXPECT_TRUE(servicesOf(*store).folder.nextCommandID().rawValue.starts_with("command."));
    EXPECT_FALSE(servicesOf(*store).folder.nextCommandID().rawValue.starts_with("command.local."));
}

// The broken catalog is written before any store opens, so it is what the very first read meets.
TEST(WorkspaceStoreApplication, AnUnreadableCatalogFallsBackToAnEmptyWorkspace) {
    ApplicationHarness harness;
    testing::writeFile(harness.dataFolder() / "projects.json", "{ not json");
    auto store = harness.open();
    harness.expectFallback(*store);
}

TEST(WorkspaceStoreApplication, AnUnreadableEventLogFallsBackToAnEmptyWorkspace) {
    ApplicationHarness harness;
    // This store is opened only to learn where the active project's log lives. It is reset before
    // the file is damaged, since a folder still in use would bring the fallback for another
    // reason.
    auto first = harness.open();
    const auto logURL = servicesOf(*first).folder.dispatcher().eventLog;
    const auto path = std::static_pointer_cast<JSONWorkspaceEventLog>(logURL)->url();
    first.reset();
    // The array is never closed, so the text is not valid JSON.
    testing::writeFile(path, "[1, 2");

    auto store = harness.open();
    harness.expectFallback(*store);
}

// No folder is needed, because the lookup of the paths itself fails. The error's message is
// appended to the prefix as it stands, and its number does not appear in the sentence.
TEST(WorkspaceStoreApplication, AnUnusableDataFolderFallsBackWithThePlatformsSentence) {
    StoreHarness harness;
    WorkspaceStore::ApplicationOptions options;
    options.liveRuntimePaths = []() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
        return std::unexpected(PlatformFileError{13, "Permission denied."});
    };
    auto store = makeApplicationWorkspaceStore(harness.runtime(), std::move(options));
    EXPECT_EQ(store->lastError(), "Local workspace data is unavailable. Permission denied.");
    EXPECT_FALSE(servicesOf(*store).folder.hasProjectLog());
}

TEST(WorkspaceStoreApplication, TasksCreatedHeadlessReachTheBoardAndTheLogOnDisk) {
    ApplicationHarness harness;
    auto store = harness.open();
    // Leave the introduction for a project of our own.
    auto catalog = servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true, servicesOf(*store).folder.projectCatalog());
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    // The reset is not redundant: in store = harness.open() the new store is opened before the old
    // one is destroyed, so the old one would still hold the folder. The reopened store then starts
    // from the catalog that createProject saved.
    store.reset();
    store = harness.open();
    ASSERT_EQ(servicesOf(*store).folder.projectCatalog().activeProject()->name, "Launch");

    store->dispatch(WorkspaceCommand::CreateWorkItem{servicesOf(*store).folder.nextCommandID(), "Write the brief", "For the launch",
                                                     WorkStatus::backlog, ""});
    // Moves the virtual clock on, so the two tasks do not share a moment of creation.
    harness.scheduler.advance(5, harness.queue);
    // The other way to create a task names a lane instead of a status. The in-progress lane is
    // expected as the second of the three columns.
    store->dispatch(WorkspaceCommand::CreateWorkItemInLane{servicesOf(*store).folder.nextCommandID(), "Book the venue", "",
                                                           WorkLane::inProgress, ""});
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    ASSERT_EQ(store->snapshot().workItems.size(), 2u);

    const auto columns = store->board().boardColumns();
    ASSERT_EQ(columns.size(), 3u);
    ASSERT_EQ(columns[0].activeItems.size(), 1u);
    EXPECT_EQ(columns[0].activeItems[0].title, "Write the brief");
    ASSERT_EQ(columns[1].activeItems.size(), 1u);
    EXPECT_EQ(columns[1].activeItems[0].title, "Book the venue");
    EXPECT_TRUE(store->selection().selectedItemID());

    auto logURL = servicesOf(*store).folder.projectRepository()->eventLogURL(store->activeProjectID());
    ASSERT_TRUE(logURL);
    // A separate log object reads the file afresh, so the comparison is with what reached the disk
    // and not with anything the store's own log remembers.
    auto stored = JSONWorkspaceEventLog(*logURL).loadEvents();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, store->snapshot().eventHistory);
    // Looks at the raw text as well, which would notice a title that could be read back but was
    // not stored legibly.
    const std::string text = testing::readFile(*logURL);
    EXPECT_NE(text.find("Write the brief"), std::string::npos);

    // A new store over the same folder replays the same project.
    const WorkspaceSnapshot before = store->snapshot();
    store.reset();
    store = harness.open();
    // The whole snapshot is compared, so replaying the events must give back every field, not just
    // the tasks.
    EXPECT_EQ(store->snapshot(), before);
}

// Two writers of one data folder would undo or overwrite each other's files: while one
// store (another window or program) holds the folder, a second gets the sentence instead
// of the data, writes nothing, and the first goes on as before.
TEST(WorkspaceStoreApplication, ASecondStoreOnTheSameDataFolderIsRefused) {
    ApplicationHarness harness;
    auto first = harness.open();
    ASSERT_FALSE(first->lastError()) << *first->lastError();
    ASSERT_TRUE(first->editing().createWorkItem("Kept", "", WorkStatus::backlog, ""));
    const auto logPath = std::static_pointer_cast<JSONWorkspaceEventLog>(servicesOf(*first).folder.dispatcher().eventLog)->url();
    // The raw bytes are kept, not the parsed events, so even a rewrite with the same content in
    // another form would be noticed.
    const std::string logBefore = testing::readFile(logPath);
    const std::string catalogBefore = testing::readFile(harness.dataFolder() / "projects.json");

    auto second = harness.open();
    harness.expectFallback(*second);
    // The sentence names the folder in curly quotes, so this checks that the reason is the one for
    // a folder in use and not just some fallback.
    EXPECT_EQ(second->lastError(), std::string(unavailable) + "Dovede is already using the data folder \u201c" +
                                       harness.dataFolder().string() + "\u201d in another window or program.");
    EXPECT_EQ(testing::readFile(logPath), logBefore);
    EXPECT_EQ(testing::readFile(harness.dataFolder() / "projects.json"), catalogBefore);

    // The refusal must not disturb the store that holds the folder: it can still write, and its
    // file then equals its history in memory.
    ASSERT_TRUE(first->editing().createWorkItem("Still saved", "", WorkStatus::backlog, ""));
    const auto history = first->snapshot().eventHistory;
    EXPECT_EQ(JSONWorkspaceEventLog(logPath).loadEvents(), history);

    // Once the first store is gone, the folder opens again with everything it saved.
    first.reset();
    second.reset();
    auto third = harness.open();
    EXPECT_FALSE(third->lastError());
    EXPECT_EQ(third->snapshot().eventHistory, history);
}

// A write killed or failed before it could clean up leaves a temporary file; opening the
// folder removes those of the data folder and its project folders, and nothing else: not
// the journal the log's read still rolls back, not a link, not files of other names.
TEST(WorkspaceStoreApplication, OpeningRemovesStaleTemporaryFilesOfTheDataFolder) {
    ApplicationHarness harness;
    std::string projectFolder;
    std::string logBefore;
    {
        auto store = harness.open();
        ASSERT_TRUE(store->editing().createWorkItem("Kept", "", WorkStatus::backlog, ""));
        const auto logPath = std::static_pointer_cast<JSONWorkspaceEventLog>(servicesOf(*store).folder.dispatcher().eventLog)->url();
        // Path and content are copied out of the block because the store closes at its end, which
        // frees the folder for the one opened later.
        projectFolder = logPath.parent_path().string();
        logBefore = testing::readFile(logPath);
    }
    const std::filesystem::path data = harness.dataFolder();
    const std::filesystem::path project = projectFolder;
    // The files below are placed by hand, so the test first makes sure that projects really live
    // in this subfolder.
    ASSERT_EQ(project.parent_path(), data / "projects");
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::string stale = "killed write";
    // This file, the next one and the one in the project folder are the stale files that opening
    // has to remove. They cover names with and without an identifier, at both levels.
    testing::writeFile(data / (".projects.json." + uuid + ".tmp"), stale);
    testing::writeFile(data / ".shared-workspaces.json.tmp", stale);
    testing::writeFile(project / (".workspace-events.json." + uuid + ".tmp"), stale);
    // One level below the project folder, where opening does not clean up: this file is expected
    // to be still there at the end.
    testing::writeFile(project / "attachments" / (".a.txt." + uuid + ".tmp"), stale);
    testing::writeFile(data / "notes.txt", "the user's");
    testing::writeFile(harness.folder / "outside.txt", "theirs");
    // The link's name matches that of a stale file, so only its being a link protects it. The test
    // later checks both the link and the file it points to.
    std::filesystem::create_symlink(harness.folder / "outside.txt", data / (".linked.json." + uuid + ".tmp"));
    // A project folder that is a link to a folder elsewhere is not looked into.
    testing::writeFile(harness.folder / "elsewhere" / (".workspace-events.json." + uuid + ".tmp"), "theirs");
    std::filesystem::create_symlink(harness.folder / "elsewhere", data / "projects" / "linked");
    // A journal of an append cut short after the log was already complete: rolled back by the
    // log's read, which needs it, and then gone.
    const std::string closing = "\n  ],\n  \"schemaVersion\" : 4\n}";
    // The journal and the cut log below are built from this exact ending, so a change in the file
    // format should fail here and not as a puzzling rollback.
    ASSERT_TRUE(logBefore.ends_with(closing));
    // An append overwrites the closing lines, so the journal holds the old size and those lines.
    // The closing is 29 bytes: for a log of 500 bytes the journal says 500 and the text that stood
    // from byte 471 on.
    testing::writeFile(project / ".workspace-events.json.tmp",
                       WorkspaceEventLogJournal{logBefore.size(), closing}.text());
    // The log as an interrupted append leaves it: closing lines gone and half an event in their
    // place. In the same example that is 471 bytes plus 12, and the rollback has to bring back the
    // original 500.
    testing::writeFile(project / "workspace-events.json",
                       logBefore.substr(0, logBefore.size() - closing.size()) + ",\n    {\"half");

    // Two things happen in this open: the cleanup and the log's read. If the cleanup took the
    // journal first, the read would be left with the half event and the store would fall back.
    auto store = harness.open();
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    EXPECT_EQ(store->snapshot().workItems.size(), 1u);
    EXPECT_EQ(testing::readFile(project / "workspace-events.json"), logBefore);
    // The exact list shows that the stale file and the journal are both gone, and that nothing new
    // was left beside the log.
    EXPECT_EQ(testing::folderEntries(project), (std::vector<std::string>{"attachments", "workspace-events.json"}));
    EXPECT_EQ(testing::folderEntries(project / "attachments"),
              std::vector<std::string>{".a.txt." + uuid + ".tmp"});
    // In the data folder, the link is the one entry that may still carry the identifier.
    for (const auto& name : testing::folderEntries(data)) {
        EXPECT_TRUE(name.find(uuid) == std::string::npos || name == ".linked.json." + uuid + ".tmp") << name;
        EXPECT_NE(name, ".shared-workspaces.json.tmp");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(data / (".linked.json." + uuid + ".tmp")));
    EXPECT_EQ(testing::readFile(harness.folder / "outside.txt"), "theirs");
    EXPECT_EQ(testing::readFile(harness.folder / "elsewhere" / (".workspace-events.json." + uuid + ".tmp")), "theirs");
    EXPECT_EQ(testing::readFile(data / "notes.txt"), "the user's");
}

// The log that read a project is the one that writes it: the first edit after opening,
// at start-up or by a switch, appends to a history the log already holds.
TEST(WorkspaceStoreApplication, AnOpenedProjectIsWrittenByTheLogThatReadIt) {
    ApplicationHarness harness;
    auto store = harness.open();
    auto catalog = servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true, servicesOf(*store).folder.projectCatalog());
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    // The returned catalog already has the new project active, while the running store is still on
    // the introduction. Both identifiers are kept for the switches at the end.
    const ProjectID launch = catalog->activeProjectID;
    const ProjectID introduction = store->activeProjectID();
    store.reset();
    store = harness.open();
    // Puts one event into the project, so that the log has a history to continue when it is opened
    // again.
    ASSERT_TRUE(store->editing().createWorkItem("Write the brief", "", WorkStatus::backlog, ""));
    store.reset();

    // The cast is unchecked. It holds because these stores opened a project from disk, whose log
    // is a JSONWorkspaceEventLog.
    auto logOf = [](WorkspaceStore& opened) {
        return std::static_pointer_cast<JSONWorkspaceEventLog>(servicesOf(opened).folder.dispatcher().eventLog);
    };
    store = harness.open();
    ASSERT_EQ(store->activeProjectID(), launch);
    ASSERT_EQ(store->snapshot().eventHistory.size(), 1u);
    // Asked before the next edit, because a write would itself bring the log up to date and hide a
    // log that had never read the history.
    EXPECT_TRUE(logOf(*store)->continuesFrom(store->snapshot().eventHistory));
    ASSERT_TRUE(store->editing().createWorkItem("Book the venue", "", WorkStatus::backlog, ""));
    // The appended file must equal, byte for byte, the text made from the whole history, so
    // appending and writing in full cannot be told apart.
    EXPECT_EQ(testing::readFile(logOf(*store)->url()), JSONWorkspaceEventLog::fileText(store->snapshot().eventHistory));

    // Leaving the project and coming back reads it through a switch instead of at start-up. The
    // history then has two events, one from each earlier edit, and the log must continue from them
    // again.
    store->projects().switchProject(introduction);
    store->projects().switchProject(launch);
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    ASSERT_EQ(store->snapshot().eventHistory.size(), 2u);
    EXPECT_TRUE(logOf(*store)->continuesFrom(store->snapshot().eventHistory));
}

// A window can appear before a large log is read: the store is made empty and bound to no
// data, and the folder read on a worker is installed as a store made over it would hold it.
TEST(WorkspaceStoreApplication, AFolderReadInTheBackgroundIsInstalledAsWhenReadAtOnce) {
    // The two blocks prepare a folder with an active project and two tasks. Each closes its store
    // at the end, so the next open finds the folder free.
    ApplicationHarness harness;
    {
        auto store = harness.open();
        auto catalog = servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true,
                                                                           servicesOf(*store).folder.projectCatalog());
        ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    }
    {
        auto store = harness.open();
        ASSERT_TRUE(store->editing().createWorkItem("Write the brief", "", WorkStatus::backlog, ""));
        harness.scheduler.advance(5, harness.queue);
        ASSERT_TRUE(store->editing().createWorkItem("Book the venue", "", WorkStatus::inMotion, ""));
    }
    // Runs whatever the closed stores still had on the main queue, before the reference store is
    // opened.
    harness.queue.runUntilIdle();
    // The store read at once is the reference. Its snapshot, selection and catalog are copied, and
    // it is then reset so that the background read can have the folder.
    auto atOnce = harness.open();
    const WorkspaceSnapshot snapshot = atOnce->snapshot();
    const auto selectedItem = atOnce->selection().selectedItemID();
    const auto catalog = servicesOf(*atOnce).folder.projectCatalog();
    atOnce.reset();

    auto store = harness.openInBackground();
    // Before the queue runs, the store is usable but empty, with no log and no repository to write
    // to.
    EXPECT_EQ(store->snapshot(), WorkspaceSnapshot::empty());
    EXPECT_FALSE(servicesOf(*store).folder.hasProjectLog());
    EXPECT_FALSE(servicesOf(*store).folder.projectRepository());
    int changes = 0;
    auto subscription = store->subscribe([&](const WorkspaceStoreFieldSet&) { ++changes; });

    harness.queue.runUntilIdle();
    // Snapshot, catalog and selection arrive in a single notification, so an observer never sees a
    // store that is only partly installed.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->snapshot(), snapshot);
    EXPECT_EQ(servicesOf(*store).folder.projectCatalog(), catalog);
    EXPECT_EQ(store->activeProjectID(), catalog.activeProjectID);
    // Without this check, two empty selections would compare equal and prove nothing.
    ASSERT_TRUE(selectedItem);
    EXPECT_EQ(store->selection().selectedItemID(), selectedItem);
    ASSERT_TRUE(servicesOf(*store).folder.hasProjectLog());
    ASSERT_TRUE(servicesOf(*store).folder.projectRepository());

    // The first edit is appended by the log that read the project.
    ASSERT_TRUE(store->editing().createWorkItem("Order the banners", "", WorkStatus::backlog, ""));
    const auto log = std::static_pointer_cast<JSONWorkspaceEventLog>(servicesOf(*store).folder.dispatcher().eventLog);
    EXPECT_EQ(testing::readFile(log->url()), JSONWorkspaceEventLog::fileText(store->snapshot().eventHistory));
}

TEST(WorkspaceStoreApplication, AnUnreadableFolderReadInTheBackgroundFallsBackToAnEmptyWorkspace) {
    ApplicationHarness harness;
    testing::writeFile(harness.dataFolder() / "projects.json", "{ not json");
    auto store = harness.openInBackground();
    // The broken file cannot be reported yet: the error appears only when the queue delivers the
    // read's answer.
    EXPECT_FALSE(store->lastError());
    harness.queue.runUntilIdle();
    harness.expectFallback(*store);
    // The folder keeps the same sentence under its own name, so the reason can be found apart from
    // lastError.
    EXPECT_EQ(servicesOf(*store).folder.localDataUnavailableMessage(), store->lastError());
}

// A sign-in that begins while the application's own folder is still being read re-binds
// the store to the account: what was read of the folder then is dropped, not laid over it.
TEST(WorkspaceStoreApplication, AnAccountLoadBegunWhileTheFolderIsReadWins) {
    ApplicationHarness harness;
    {
        auto store = harness.open();
        ASSERT_TRUE(store->editing().createWorkItem("Local only", "", WorkStatus::backlog, ""));
    }
    harness.queue.runUntilIdle();
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid after setenv. The optional
    // also keeps an unset variable apart from an empty one, so the end of the test can restore
    // either.
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    // Accounts keep their data under the live data folder, so this sends the account's files into
    // the scratch directory.
    setenv("XDG_DATA_HOME", (harness.folder / "data").c_str(), 1);
    {
        auto store = harness.openInBackground();
        AuthSession session;
        session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        session.user.email = "ann@example.com";
        // The order is the point: the load runs before the queue does, so the store is already
        // bound to the account when the answer about the local folder arrives.
        store->loadWorkspace(session, "http://127.0.0.1:8787", {});
        ASSERT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
        // Keeping the repository pointer lets the test check that it is still the same object
        // after the late answer, not merely an equal one.
        const auto accountRepository = servicesOf(*store).folder.projectRepository();
        const WorkspaceSnapshot accountSnapshot = store->snapshot();

        harness.queue.runUntilIdle();
        EXPECT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
        EXPECT_EQ(servicesOf(*store).folder.projectRepository(), accountRepository);
        EXPECT_EQ(store->snapshot(), accountSnapshot);
        // The local task was written before the sign-in, so finding its title here would mean that
        // the dropped read had been laid over the account.
        for (const auto& [id, item] : store->snapshot().workItems) EXPECT_NE(item.title, "Local only");
    }
    if (kept) {
        setenv("XDG_DATA_HOME", kept->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(WorkspaceStoreApplication, TheServerClientIsMadeOnceByTheFactoryAndRepointedByLaterLoads) {
    ApplicationHarness harness;
    // Accounts load from the live data folder: point it at the scratch folder meanwhile.
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", (harness.folder / "data").c_str(), 1);

    // Collects the address of each client the factory makes. The factory refers to this vector, so
    // the vector has to outlive the store.
    std::vector<std::string> made;
    WorkspaceStore::ApplicationOptions options;
    options.liveRuntimePaths = [path = harness.dataFolder()]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
        return WorkspaceRuntimePaths(path);
    };
    options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &harness.scheduler);
    options.sharedAPIClientFactory = [&](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
        made.push_back(url);
        return std::make_shared<testing::FakeSharedWorkspaceAPIClient>(url);
    };
    auto store = makeApplicationWorkspaceStore(harness.runtime(), std::move(options));
    // Opening the local folder makes no client; the factory is first called by an account load
    // that brings an address.
    EXPECT_FALSE(servicesOf(*store).account.sharedAPIClient());

    AuthSession session;
    session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    session.user.email = "ann@example.com";
    store->loadWorkspace(session, "http://127.0.0.1:8787", {});
    const auto first = servicesOf(*store).account.sharedAPIClient();
    session.user.email = "bo@example.com";
    // The same user identifier, with another address for both mail and server. The client from the
    // first load must be pointed at the new server, not replaced.
    store->loadWorkspace(session, "https://workspace.example.com", {});
    harness.queue.runUntilIdle();

    // One entry, the first address, shows that the factory ran once. The same pointer with the new
    // base address then shows that the second load changed the existing client.
    EXPECT_EQ(made, std::vector<std::string>{"http://127.0.0.1:8787"});
    ASSERT_TRUE(first);
    EXPECT_EQ(servicesOf(*store).account.sharedAPIClient(), first);
    EXPECT_EQ(first->baseURL(), "https://workspace.example.com");

    // Closed while the variable still points into the scratch directory, so nothing the store does
    // on its way out can reach the real data folder.
    store.reset();
    if (kept) {
        setenv("XDG_DATA_HOME", kept->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace workspace_store_application_tests
}  // namespace dovede
