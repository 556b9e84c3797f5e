#include <gtest/gtest.h>

#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/JSONWorkspaceEventLog.hpp"
#include "support/ScratchFolder.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace {

using testing::ScratchFolder;
using testing::StoreHarness;

constexpr std::string_view unavailable = "Local workspace data is unavailable. ";

// The application's store over a scratch data folder, on the virtual clock.
struct ApplicationHarness : StoreHarness {
    ScratchFolder folder;

    std::filesystem::path dataFolder() const { return folder / "Dovede"; }

    std::unique_ptr<WorkspaceStore> open() {
        WorkspaceStore::ApplicationOptions options;
        options.separatesAgentTasks = true;
        options.liveRuntimePaths = [path = dataFolder()]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
            return WorkspaceRuntimePaths(path);
        };
        options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
        return WorkspaceStore::application(runtime(), std::move(options));
    }

    void expectFallback(WorkspaceStore& store) const {
        ASSERT_TRUE(store.lastError());
        const auto before = store.lastError();
        EXPECT_TRUE(store.lastError()->starts_with(unavailable)) << *store.lastError();
        EXPECT_GT(store.lastError()->size(), unavailable.size());
        EXPECT_FALSE(store.hasProjectLog());
        EXPECT_FALSE(store.projectRepository());
        EXPECT_EQ(store.snapshot(), WorkspaceSnapshot::empty());
        EXPECT_EQ(store.projectCatalog(), WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
        // Writes are refused rather than kept in memory only.
        EXPECT_FALSE(store.createWorkItem("Lost", "", WorkStatus::backlog, ""));
        EXPECT_EQ(store.lastError(), before);
        EXPECT_EQ(store.snapshot(), WorkspaceSnapshot::empty());
    }
};

TEST(WorkspaceStoreApplication, ANewDataFolderStartsWithTheIntroductionProject) {
    ApplicationHarness harness;
    auto store = harness.open();

    EXPECT_FALSE(store->lastError());
    ASSERT_TRUE(store->hasProjectLog());
    ASSERT_EQ(store->projects().size(), 1u);
    EXPECT_EQ(store->projects().front().name, "Start Here");
    EXPECT_EQ(store->projects().front().introductionVersion, 1);
    EXPECT_EQ(store->activeProjectID(), store->projects().front().id);
    EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / "projects.json"));
    EXPECT_EQ(store->snapshot(), WorkspaceSnapshot::empty());
    EXPECT_TRUE(store->separatesAgentTasks());
    EXPECT_EQ(store->undoDeleteWindow(), 30);
    EXPECT_TRUE(store->nextCommandID().rawValue.starts_with("command."));
    EXPECT_FALSE(store->nextCommandID().rawValue.starts_with("command.local."));
}

TEST(WorkspaceStoreApplication, AnUnreadableCatalogFallsBackToAnEmptyWorkspace) {
    ApplicationHarness harness;
    testing::writeFile(harness.dataFolder() / "projects.json", "{ not json");
    auto store = harness.open();
    harness.expectFallback(*store);
}

TEST(WorkspaceStoreApplication, AnUnreadableEventLogFallsBackToAnEmptyWorkspace) {
    ApplicationHarness harness;
    auto first = harness.open();
    const auto logURL = first->dispatcher().eventLog;
    const auto path = std::static_pointer_cast<JSONWorkspaceEventLog>(logURL)->url();
    first.reset();
    testing::writeFile(path, "[1, 2");

    auto store = harness.open();
    harness.expectFallback(*store);
}

TEST(WorkspaceStoreApplication, AnUnusableDataFolderFallsBackWithThePlatformsSentence) {
    StoreHarness harness;
    WorkspaceStore::ApplicationOptions options;
    options.liveRuntimePaths = []() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
        return std::unexpected(PlatformFileError{13, "Permission denied."});
    };
    auto store = WorkspaceStore::application(harness.runtime(), std::move(options));
    EXPECT_EQ(store->lastError(), "Local workspace data is unavailable. Permission denied.");
    EXPECT_FALSE(store->hasProjectLog());
}

TEST(WorkspaceStoreApplication, TasksCreatedHeadlessReachTheBoardAndTheLogOnDisk) {
    ApplicationHarness harness;
    auto store = harness.open();
    // Leave the introduction for a project of our own.
    auto catalog = store->projectRepository()->createProject("Launch", false, std::nullopt, true, store->projectCatalog());
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    store.reset();
    store = harness.open();
    ASSERT_EQ(store->projectCatalog().activeProject()->name, "Launch");

    store->dispatch(WorkspaceCommand::CreateWorkItem{store->nextCommandID(), "Write the brief", "For the launch",
                                                     WorkStatus::backlog, ""});
    harness.scheduler.advance(5, harness.queue);
    store->dispatch(WorkspaceCommand::CreateWorkItemInLane{store->nextCommandID(), "Book the venue", "",
                                                           WorkLane::inProgress, ""});
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    ASSERT_EQ(store->snapshot().workItems.size(), 2u);

    const auto columns = store->boardColumns();
    ASSERT_EQ(columns.size(), 3u);
    ASSERT_EQ(columns[0].activeItems.size(), 1u);
    EXPECT_EQ(columns[0].activeItems[0].title, "Write the brief");
    ASSERT_EQ(columns[1].activeItems.size(), 1u);
    EXPECT_EQ(columns[1].activeItems[0].title, "Book the venue");
    EXPECT_TRUE(store->selectedItemID());

    auto logURL = store->projectRepository()->eventLogURL(store->activeProjectID());
    ASSERT_TRUE(logURL);
    auto stored = JSONWorkspaceEventLog(*logURL).loadEvents();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, store->snapshot().eventHistory);
    const std::string text = testing::readFile(*logURL);
    EXPECT_NE(text.find("Write the brief"), std::string::npos);

    // A new store over the same folder replays the same project.
    const WorkspaceSnapshot before = store->snapshot();
    store.reset();
    store = harness.open();
    EXPECT_EQ(store->snapshot(), before);
}

// The log that read a project is the one that writes it: the first edit after opening,
// at start-up or by a switch, appends to a history the log already holds.
TEST(WorkspaceStoreApplication, AnOpenedProjectIsWrittenByTheLogThatReadIt) {
    ApplicationHarness harness;
    auto store = harness.open();
    auto catalog = store->projectRepository()->createProject("Launch", false, std::nullopt, true, store->projectCatalog());
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    const ProjectID launch = catalog->activeProjectID;
    const ProjectID introduction = store->activeProjectID();
    store.reset();
    store = harness.open();
    ASSERT_TRUE(store->createWorkItem("Write the brief", "", WorkStatus::backlog, ""));
    store.reset();

    auto logOf = [](const WorkspaceStore& opened) {
        return std::static_pointer_cast<JSONWorkspaceEventLog>(opened.dispatcher().eventLog);
    };
    store = harness.open();
    ASSERT_EQ(store->activeProjectID(), launch);
    ASSERT_EQ(store->snapshot().eventHistory.size(), 1u);
    EXPECT_TRUE(logOf(*store)->continuesFrom(store->snapshot().eventHistory));
    ASSERT_TRUE(store->createWorkItem("Book the venue", "", WorkStatus::backlog, ""));
    EXPECT_EQ(testing::readFile(logOf(*store)->url()), JSONWorkspaceEventLog::fileText(store->snapshot().eventHistory));

    store->switchProject(introduction);
    store->switchProject(launch);
    ASSERT_FALSE(store->lastError()) << *store->lastError();
    ASSERT_EQ(store->snapshot().eventHistory.size(), 2u);
    EXPECT_TRUE(logOf(*store)->continuesFrom(store->snapshot().eventHistory));
}

}  // namespace
}  // namespace dovede
