/*
 * Drives the import session of a store signed in to an account, from choosing a file through
 * mapping and preview to the commit of each destination, against a recording server client and
 * files given in memory. A commit writes a receipt to the account's folder before it sends the
 * request and removes it once the result is settled; many tests check the receipt at the moment of
 * sending, after a lost answer or after a restart. Work moves only when a test runs the main
 * queue, advances the scheduler or steps a manual worker, which lets it stop between two effects
 * and cancel, edit or switch accounts there. Late answers must then change nothing, and no effect
 * task may be left over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/stores/WorkspaceServices.hpp"
#include "core/importing/PendingWorkspaceImportV1Json.hpp"
#include "core/importing/plan/ImportPlanBuilder.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/FileReplacementCounter.hpp"

namespace dovede {
namespace imports_store_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;
using State = ImportSessionState;
using Dest = ImportDestinationState;
using APIKind = WorkspaceImportAPIError::Kind;

// The files chosen under each token, each token read once; with `holdSeconds`, each read
// takes that long on `clock`.
struct FakeFileReader : WorkspaceImportFileReading {
    std::map<std::string, ImportFilePayload> files;
    // Raised before any wait, so a count of 1 says that a read has begun, not that it has ended.
    int reads = 0;
    double holdSeconds = 0;
    // Not owned, and needed only when holdSeconds is above zero; a test that holds reads has to
    // set it first.
    testing::StoreHarness* clock = nullptr;
    Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) override {
        ++reads;
        if (holdSeconds > 0) co_await sleep(clock->scheduler, clock->queue, holdSeconds);
        // Takes the entry out of the map after the wait, which is what makes a second read of the
        // same token fail. A test that wants to choose a token again has to put its file back.
        auto node = files.extract(selection.token);
        if (node.empty()) co_return std::unexpected(ImportFileReadFailure::unavailable());
        co_return std::move(node.mapped());
    }
};

ImportFileSelection todoistSelection(std::string token, std::string projectName) {
    return ImportFileSelection{std::move(token), ImportFileSelection::Source{ImportFileSelection::Source::Todoist{
                                                     std::move(projectName), ImportDestinationAuthority::personal()}}};
}

// Builds the CSV without quoting, so a title with a comma or a line break would not stay one cell.
// Each file has two tasks, which is where the task totals in the tests come from.
std::string todoistFile(const std::string& first, const std::string& second) {
    return "TYPE,CONTENT\ntask," + first + "\ntask," + second + "\n";
}

// A store signed in as ann, over a recording server client, with a counting identifier
// source (00000000-0000-4000-8000-00000000000n for the n-th call) and a file reader.
struct ImportsHarness {
    // Declared before the store so that it is destroyed after it; the store runs on the harness's
    // queue and scheduler.
    AccountStoreHarness harness;
    // Replaced each time the store builds a client, so after an account switch it may be the new
    // account's. Keep a copy to go on watching the old one.
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    std::shared_ptr<FakeFileReader> reader = std::make_shared<FakeFileReader>();
    int uuidCalls = 0;

    // Without a worker an analysis is finished by the time run() returns. With a manual one it
    // waits until the test steps the worker, which is how tests act while an analysis is pending.
    explicit ImportsHarness(BackgroundExecutor* worker = nullptr) {
        if (worker) {
            store = harness.makeStore(
                [this](WorkspaceStore::Configuration& configuration) {
                    // The factory and the identifier source below capture this, so the harness
                    // must stay where it was built and is not to be copied or moved.
                    configuration.sharedAPIClientFactory =
                        [this](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
                        client = std::make_shared<FakeSharedWorkspaceAPIClient>(url);
                        return client;
                    };
                },
                worker);
        } else {
            store = harness.makeStoreWithFakeClient(client);
        }
        harness.load(*store, "ann@example.com");
        imports().configureWorkspaceImportFileReader(reader);
        // Counts up before it builds the id, so the first call gives counted(1). The total tells
        // how many identifiers an import has used.
        imports().setWorkspaceImportUUIDSource([this] { return counted(++uuidCalls); });
    }

    static UUID counted(int n) {
        // The text is 36 characters, 8-4-4-4-12 with hyphens, plus the closing zero. An int of up
        // to ten digits fits into the last group, which is padded to twelve: counted(7) ends in
        // 000000000007.
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
        return *UUID::parse(text);
    }

    ImportsStore& imports() { return store->imports(); }
    const State& state() { return imports().importSessionState(); }
    void run() { harness.queue.runUntilIdle(); }
    // Looks in the folder of whoever is signed in now. After a switch to bob this is his folder
    // and no longer ann's.
    std::shared_ptr<PendingWorkspaceImportStoring> receipts() { return servicesOf(*store).folder.pendingWorkspaceImportStore(); }
    // A receipt that cannot be loaded and one that does not exist both come out as nullopt. Where
    // the difference matters, the tests look at the file itself.
    std::optional<PendingWorkspaceImportV1> receiptOnDisk() {
        auto loaded = receipts()->load();
        return loaded ? *loaded : std::nullopt;
    }

    // Chooses one Todoist file per name and takes the session to its preview.
    void previewOf(const std::vector<std::string>& names) {
        // One name takes the path of a single file, several names that of a batch, in which one
        // token stands for the whole list of files. The list of names must not be empty, as a
        // batch needs at least one.
        if (names.size() == 1) {
            reader->files.insert_or_assign("t1", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
            imports().selectWorkspaceImportFile(todoistSelection("t1", names[0]));
        } else {
            std::vector<ImportFileBytes> files;
            for (std::size_t i = 0; i < names.size(); ++i)
                files.emplace_back(todoistFile("Task " + std::to_string(i), "Other " + std::to_string(i)));
            reader->files.insert_or_assign("tb", ImportFilePayload::batch(*NonEmptyArray<ImportFileBytes>::fromList(files)));
            ImportFileSelection selection{"tb", ImportFileSelection::Source{ImportFileSelection::Source::TodoistBatch{
                                                    *NonEmptyArray<std::string>::fromList(names),
                                                    ImportDestinationAuthority::personal()}}};
            imports().selectWorkspaceImportFile(std::move(selection));
        }
        // Reads and analyses the file in one go, so this helper needs a harness without a manual
        // worker; with one the session would still be analysing at the check below. A failed check
        // leaves this helper, not the test that called it.
        run();
        ASSERT_TRUE(state().is<State::Mapping>());
        imports().showWorkspaceImportPreview();
        ASSERT_TRUE(state().is<State::Preview>());
    }
    // May be called only while the session shows its preview; in other states there is no plan to
    // read.
    ValidatedImportPlan plan() { return state().as<State::Preview>()->plan; }

    // The server's answer for a request as the client sent it.
    static WorkspaceImportResultV1 created(const EncodedWorkspaceImportRequest& request, std::int64_t tasks = 2) {
        // Copies the import id and the digest from the request, since a result counts as the
        // answer to a request through these. The ids 900 and 901 lie far above those the counting
        // source hands out in a test.
        WorkspaceImportResultV1 result;
        result.clientImportID = request.clientImportID;
        result.normalizedContentDigest = request.normalizedContentDigest;
        result.workspaceID = counted(900);
        result.projectID = counted(901);
        result.importedTaskCount = tasks;
        return result;
    }
};

TEST(ImportsStore, APlanIsCommittedOneDestinationAtATimeEachAfterItsReceipt) {
    ImportsHarness h;
    h.previewOf({"Alpha", "Beta"});
    // Each request is sent only once its receipt is on disk; the server answers at once.
    std::vector<std::optional<PendingWorkspaceImportV1>> receiptsAtSend;
    // Runs once the request has been recorded but before the client takes its next answer, so an
    // answer pushed here still serves the very same call.
    h.client->onCall = [&](const std::string& operation) {
        if (operation != "createWorkspaceImport") return;
        receiptsAtSend.push_back(h.receiptOnDisk());
        h.client->importCreations.push_back(ImportsHarness::created(h.client->importRequests.back()));
    };
    ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
    h.run();

    const auto* finished = h.state().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedProjects, 2);
    // Two files of two tasks each.
    EXPECT_EQ(finished->summary.importedTasks, 4);
    ASSERT_EQ(h.client->importRequests.size(), 2u);
    // 2N identifiers, alternating: client import ids from calls 1 and 3, attempts 2 and 4.
    EXPECT_EQ(h.uuidCalls, 4);
    EXPECT_EQ(h.client->importRequests[0].clientImportID, ImportsHarness::counted(1));
    EXPECT_EQ(h.client->importRequests[1].clientImportID, ImportsHarness::counted(3));
    ASSERT_EQ(receiptsAtSend.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(receiptsAtSend[i]);
        EXPECT_EQ(receiptsAtSend[i]->clientImportID, h.client->importRequests[i].clientImportID);
        // The first destination, i = 0, gets attempt 2 and the second, i = 1, attempt 4: the
        // import id is drawn first and the attempt right after it.
        EXPECT_EQ(receiptsAtSend[i]->attemptID, ImportAttemptID{ImportsHarness::counted(2 * static_cast<int>(i) + 2)});
        EXPECT_EQ(receiptsAtSend[i]->requestStatus, PendingWorkspaceImportRequestStatus::submitting);
        // The clock has not been moved, so the time in the receipt can be compared exactly.
        EXPECT_EQ(receiptsAtSend[i]->recordedAt, h.harness.scheduler.now());
    }
    // Settled: the receipt is gone and no task is left.
    EXPECT_EQ(h.receiptOnDisk(), std::nullopt);
    EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);
}

TEST(ImportsStore, ALostAnswerIsReconciledToExactlyOneProject) {
    ImportsHarness h;
    h.previewOf({"Alpha"});
    // The answer is lost after the request may have left. Sending again at once could create a
    // second project, so the session has to ask the server first.
    h.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::mayHaveBeenSent)));
    h.client->onCall = [&](const std::string& operation) {
        if (operation != "getWorkspaceImport") return;
        // The server did create it: the lookup finds the request's own digest.
        h.client->importLookupAnswers.push_back(ImportsHarness::created(h.client->importRequests.back(), 2));
        // The file says the result is being checked while the server is asked.
        EXPECT_EQ(h.receiptOnDisk()->requestStatus, PendingWorkspaceImportRequestStatus::checkingResult);
    };
    ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
    h.run();
    // One request and one look-up: the project that was found is taken as the result and nothing
    // is sent twice.
    EXPECT_EQ(h.client->importRequests.size(), 1u);
    EXPECT_EQ(h.client->importLookups.size(), 1u);
    ASSERT_TRUE(h.state().is<State::Finished>());
    EXPECT_EQ(h.state().as<State::Finished>()->summary.importedProjects, 1);
    EXPECT_EQ(h.receiptOnDisk(), std::nullopt);
}

TEST(ImportsStore, AMissingReceiptWaitsOnTheSchedulerThenSendsTheSameRequestAfterGrace) {
    ImportsHarness h;
    h.previewOf({"Alpha"});
    // A failure on the server's side leaves it open whether the project exists, so it leads to a
    // look-up as well.
    h.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::serverFailure)));
    h.client->onCall = [&](const std::string& operation) {
        if (operation == "getWorkspaceImport")
            h.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::receiptNotFound)));
    };
    ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
    h.run();
    // Looked up at once, not found within grace: a 1 second pause on the scheduler.
    ASSERT_EQ(h.client->importLookups.size(), 1u);
    // Reads the state inside the run: the destination is still being reconciled, with the missing
    // receipt noted as the reason, and has not failed.
    const auto& reconciling = std::get<Dest::Reconciling>(h.state().as<State::Committing>()->run.destinations[0].state.value);
    EXPECT_EQ(reconciling.failure, ImportFailure::of(ImportFailure::Kind::receiptMissingWithinGrace));
    // Half of the pause. The look-up count stays at 1 here and reaches 2 after the second half, so
    // the session waits one full second between the two.
    h.harness.scheduler.advance(0.5, h.harness.queue);
    EXPECT_EQ(h.client->importLookups.size(), 1u);
    h.harness.scheduler.advance(0.5, h.harness.queue);
    h.run();
    EXPECT_EQ(h.client->importLookups.size(), 2u);

    // Past the grace period the same request goes again under the same ids.
    h.harness.scheduler.advance(200, h.harness.queue);
    h.run();
    // The clock now stands at 201 seconds, past the grace period of 120. At least one resend is
    // required; the test compares just the first two requests.
    ASSERT_GE(h.client->importRequests.size(), 2u);
    EXPECT_EQ(h.client->importRequests[1], h.client->importRequests[0]);
}

// The lookup of a receipt recorded `age` seconds before now, found missing on the server.
bool graceExpiredAfter(double age) {
    // Starts with a receipt on disk and no plan in memory, as after a restart. The session then
    // knows the ids and the digest but no longer the request itself, so it cannot send it again.
    ImportsHarness h;
    PendingWorkspaceImportV1 receipt;
    receipt.attemptID = ImportAttemptID{ImportsHarness::counted(77)};
    receipt.clientImportID = ImportsHarness::counted(78);
    receipt.normalizedContentDigest = std::string(64, 'a');
    receipt.sourceFingerprint = std::string(64, 'b');
    receipt.destinationName = "Alpha";
    // An age of 120 gives minus 120,000,000 microseconds from now. A negative age puts the time in
    // the future.
    receipt.recordedAt = h.harness.scheduler.now().addingMicroseconds(static_cast<std::int64_t>(-age * 1e6));
    EXPECT_TRUE(h.receipts()->save(receipt));
    h.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::receiptNotFound)));
    h.imports().restorePendingWorkspaceImportIfPresent();
    h.run();
    // Within grace it keeps looking; after it, without the request, it asks for the file.
    return h.state().is<State::RecoveryRequired>();
}

TEST(ImportsStore, TheGracePeriodEndsAtExactly120Seconds) {
    // At 119 seconds the look-ups go on, at 120 they end, so the limit itself counts as expired. A
    // receipt dated an hour ahead, as after a clock was set back, is still within grace.
    EXPECT_FALSE(graceExpiredAfter(119));
    EXPECT_TRUE(graceExpiredAfter(120));
    EXPECT_FALSE(graceExpiredAfter(-3600));
}

TEST(ImportsStore, AFreshStoreOnAFolderWithASubmittingReceiptRecoversIt) {
    AccountStoreHarness harness;
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    PendingWorkspaceImportV1 receipt;
    receipt.attemptID = ImportAttemptID{ImportsHarness::counted(7)};
    receipt.clientImportID = ImportsHarness::counted(8);
    receipt.normalizedContentDigest = std::string(64, 'c');
    receipt.sourceFingerprint = std::string(64, 'd');
    receipt.destinationName = "Left behind";
    receipt.recordedAt = harness.scheduler.now();
    // Written before a store exists, straight into the path that the account's folder will use.
    // The folder has to be made here, as nobody has signed in yet.
    std::filesystem::create_directories(harness.accountFolder("ann@example.com"));
    ASSERT_TRUE(PendingWorkspaceImportStore(WorkspaceRuntimePaths(harness.accountFolder("ann@example.com"))
                                                .pendingWorkspaceImportURL())
                    .save(receipt));
    auto store = harness.makeStoreWithFakeClient(client);
    // Cleared so that the check after the load proves the load made a client, and the answer below
    // goes to that one.
    client = nullptr;
    // The load binds the account's client, then looks the receipt up.
    store->loadWorkspace(AccountStoreHarness::session("ann@example.com"), "https://api.example.com", {});
    ASSERT_NE(client, nullptr);
    WorkspaceImportResultV1 found;
    found.clientImportID = receipt.clientImportID;
    found.normalizedContentDigest = receipt.normalizedContentDigest;
    found.workspaceID = ImportsHarness::counted(900);
    found.projectID = ImportsHarness::counted(901);
    found.importedTaskCount = 5;
    // Queued after the load but before the queue runs, because the look-up happens on the queue.
    client->importLookupAnswers.push_back(found);
    harness.queue.runUntilIdle();
    const auto* finished = store->imports().importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedTasks, 5);
    // No file was chosen in this session, so the name can only come from the receipt; the task
    // count comes from the server's answer.
    EXPECT_EQ(finished->summary.destinations.at(0).destinationName, "Left behind");
    // The outer value says that loading worked, the inner one that there is no receipt left.
    EXPECT_EQ(*servicesOf(*store).folder.pendingWorkspaceImportStore()->load(), std::nullopt);
}

TEST(ImportsStore, AnAnswerAfterAnAccountSwitchWritesNothingIntoTheNewAccount) {
    ImportsHarness h;
    h.previewOf({"Alpha"});
    h.client->onCall = [&](const std::string& operation) {
        if (operation != "createWorkspaceImport") return;
        h.client->importCreations.push_back(ImportsHarness::created(h.client->importRequests.back()));
        // While the request is on its way another account signs in.
        h.client->onCall = nullptr;
        // The server's answer is already waiting when bob signs in, so it arrives in his session
        // and has to be recognised there as no longer wanted.
        h.store->loadWorkspace(AccountStoreHarness::session("bob@example.com"), "https://api.example.com", {});
    };
    ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
    h.run();
    EXPECT_TRUE(h.state().is<State::Selecting>());
    EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);
    // Read from bob's folder, which must not have received a receipt.
    EXPECT_EQ(h.receiptOnDisk(), std::nullopt);
    // Ann's receipt stays in her folder for her next session.
    const PendingWorkspaceImportStore annReceipts(
        WorkspaceRuntimePaths(h.harness.accountFolder("ann@example.com")).pendingWorkspaceImportURL());
    const auto left = annReceipts.load();
    // Checked in two steps: the file could be loaded, and it holds a receipt. Its import id lets
    // ann's next session ask the server what became of the request.
    ASSERT_TRUE(left && *left);
    EXPECT_EQ((*left)->clientImportID, h.client->importRequests.at(0).clientImportID);
}

TEST(ImportsStore, AFailedRemovalSaysSoInLastError) {
    ImportsHarness h;
    h.previewOf({"Alpha"});
    h.client->onCall = [&](const std::string& operation) {
        if (operation != "createWorkspaceImport") return;
        h.client->importCreations.push_back(ImportsHarness::created(h.client->importRequests.back()));
        // The receipt is damaged while the request is away, so it cannot be removed.
        const auto& file = std::static_pointer_cast<PendingWorkspaceImportStore>(h.receipts())->url();
        std::ofstream(file, std::ios::trunc) << "{ not json";
    };
    ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
    h.run();
    // The project exists on the server, so the import still counts as finished. Only the clearing
    // up failed, and that is told through lastError.
    EXPECT_TRUE(h.state().is<State::Finished>());
    EXPECT_EQ(h.store->lastError(), std::optional<std::string>("Completed import recovery data could not be removed."));
}

TEST(ImportsStore, ADamagedReceiptCanBeDiscardedOnlyWhileItIsDamaged) {
    ImportsHarness h;
    const auto& file = std::static_pointer_cast<PendingWorkspaceImportStore>(h.receipts())->url();
    // No import has written here yet, so the folder may not exist and the stream below would fail
    // to open its file.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << "{ not json";
    h.imports().restorePendingWorkspaceImportIfPresent();
    h.run();
    ASSERT_EQ(h.state(), (State{State::RecoveryRequired{ImportRecoveryRequirement::corruptReceipt()}}));
    // Nothing else leaves this state.
    h.imports().beginNewWorkspaceImport();
    // A new import or another status check would write over or ignore a file that cannot be read,
    // so neither may leave this state.
    h.imports().retryPendingWorkspaceImportStatusCheck();
    EXPECT_TRUE(h.state().is<State::RecoveryRequired>());
    // The one way out used here: it deletes the damaged file and returns the session to choosing a
    // file.
    h.imports().discardCorruptPendingWorkspaceImport();
    h.run();
    EXPECT_TRUE(h.state().is<State::Selecting>());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ImportsStore, GenerationsCountFromOneAfterAResetAndTasksAreIndexedByThem) {
    // Declared before the harness, so it outlives the store that hands it work. Analyses stay on
    // it until runOne is called.
    ManualBackgroundExecutor worker;
    ImportsHarness h(&worker);
    h.reader->files.insert_or_assign("a", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
    h.reader->files.insert_or_assign("b", ImportFilePayload::single(ImportFileBytes(todoistFile("C", "D"))));
    h.imports().selectWorkspaceImportFile(todoistSelection("a", "First"));
    // The generation is raised within the call itself, before anything has run on the queue.
    EXPECT_EQ(h.imports().workspaceImportAnalysisGeneration(), 1);
    // The read is registered before it runs.
    EXPECT_EQ(h.imports().analysisTaskCount(ImportAnalysisGeneration{1}), 1u);
    EXPECT_EQ(h.reader->reads, 0);
    h.run();
    // Read; its analysis waits on the worker.
    EXPECT_EQ(h.reader->reads, 1);
    EXPECT_EQ(h.imports().analysisTaskCount(ImportAnalysisGeneration{1}), 1u);

    // A newer selection cancels the first analysis: its late result changes nothing.
    h.imports().selectWorkspaceImportFile(todoistSelection("b", "Second"));
    // The task of generation 1 is dropped at once, not when its work on the worker comes to an
    // end.
    EXPECT_EQ(h.imports().analysisTaskCount(ImportAnalysisGeneration{1}), 0u);
    // Reads the second file, so that both analyses have been given to the worker before it is
    // stepped.
    h.run();
    while (worker.runOne()) h.run();
    h.run();
    const auto* mapping = h.state().as<State::Mapping>();
    ASSERT_NE(mapping, nullptr);
    // The result of generation 1 arrives late and is ignored, as it does not belong to the current
    // generation; the name below confirms which file won.
    EXPECT_EQ(mapping->mapping.generation, ImportAnalysisGeneration{2});
    EXPECT_EQ(mapping->mapping.draft.destinations.at(0).projectName, "Second");
    EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);

    h.imports().resetWorkspaceImportSession();
    // Numbers start over after a reset. A generation therefore identifies an analysis within one
    // session and not across sessions.
    EXPECT_EQ(h.imports().workspaceImportAnalysisGeneration(), 0);
    h.imports().selectWorkspaceImportFile(todoistSelection("gone", "Third"));
    EXPECT_EQ(h.state().as<State::Analysing>()->request.generation, ImportAnalysisGeneration{1});
    // A token is read once: an unknown one reads as unavailable.
    h.run();
    EXPECT_EQ(h.state().as<State::PreparationFailed>()->failure,
              ImportPreparationFailure::fileRead(ImportFileReadFailure::unavailable()));
}

// Each edit of the Jira base URL starts an analysis of the whole file; the ones it
// supersedes must stop at their next poll rather than run to their end on the worker.
TEST(ImportsStore, SupersededAnalysesStopAtTheirNextPoll) {
    ManualBackgroundExecutor worker;
    ImportsHarness h(&worker);
    std::string jira = "Summary,Issue key,Status\n";
    for (int i = 0; i < 300; ++i) jira += "Task " + std::to_string(i) + ",WEB-" + std::to_string(i) + ",To Do\n";
    h.reader->files.insert_or_assign("jira", ImportFilePayload::single(ImportFileBytes(jira)));
    h.reader->files.insert_or_assign("todoist", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
    h.imports().selectWorkspaceImportFile(ImportFileSelection{
        "jira", ImportFileSelection::Source{ImportFileSelection::Source::GenericPreset{
                    GenericCSVImportPreset::jira, "Web", ImportDestinationAuthority::personal()}}});
    h.run();
    while (worker.runOne()) h.run();
    const auto* mapping = h.state().as<State::Mapping>();
    ASSERT_NE(mapping, nullptr);
    ASSERT_TRUE(mapping->mapping.genericConfiguration);
    // The counter starts at 0 and is not reset in this test, so the numbers further down add up: 2
    // after the edits, 3 after the cancel, 4 after the newer file.
    EXPECT_EQ(h.imports().stoppedAnalysisCount(), 0u);

    // Three keystrokes before the worker gets to any of them.
    GenericCSVConfiguration configuration = *mapping->mapping.genericConfiguration;
    // Works on a copy of the configuration, because each edit replaces the session state that the
    // mapping pointer leads into.
    for (const char* typed : {"https://j", "https://ji", "https://jira.example.com"}) {
        configuration.jiraBaseURL = typed;
        h.imports().updateWorkspaceImportGenericConfiguration(configuration);
        h.run();
    }
    // Superseded analyses are not taken off the worker. The three of them still get their turn,
    // and the first two have to notice by themselves that they are no longer wanted.
    EXPECT_EQ(worker.pendingCount(), 3u);
    while (worker.runOne()) h.run();
    // Of the three, two stopped early and the last ran to its end, which is why the mapping below
    // has the final URL and its 300 tasks.
    EXPECT_EQ(h.imports().stoppedAnalysisCount(), 2u);
    // Fetched anew, since the state it pointed to before the edits has been replaced.
    mapping = h.state().as<State::Mapping>();
    ASSERT_NE(mapping, nullptr);
    EXPECT_FALSE(mapping->mapping.isAnalysing);
    EXPECT_EQ(mapping->mapping.genericConfiguration->jiraBaseURL, "https://jira.example.com");
    EXPECT_EQ(mapping->mapping.draft.destinations.at(0).tasks.size(), 300u);

    // Cancelling the import stops the analysis of the last edit the same way.
    configuration.jiraBaseURL = "https://jira.example.org";
    h.imports().updateWorkspaceImportGenericConfiguration(configuration);
    h.run();
    // The analysis is waiting on the worker when the import is cancelled, so it can only find out
    // when it runs.
    h.imports().cancelWorkspaceImport();
    h.run();
    while (worker.runOne()) h.run();
    EXPECT_EQ(h.imports().stoppedAnalysisCount(), 3u);
    EXPECT_TRUE(h.state().is<State::Selecting>());

    // So does a newer file chosen while the first one is analysed.
    h.reader->files.insert_or_assign("jira", ImportFilePayload::single(ImportFileBytes(jira)));
    // The first read used up this token, which is why its file was put back just before.
    h.imports().selectWorkspaceImportFile(ImportFileSelection{
        "jira", ImportFileSelection::Source{ImportFileSelection::Source::GenericPreset{
                    GenericCSVImportPreset::jira, "Web", ImportDestinationAuthority::personal()}}});
    h.run();
    EXPECT_EQ(worker.pendingCount(), 1u);
    h.imports().selectWorkspaceImportFile(todoistSelection("todoist", "Next"));
    h.run();
    while (worker.runOne()) h.run();
    EXPECT_EQ(h.imports().stoppedAnalysisCount(), 4u);
    ASSERT_TRUE(h.state().is<State::Mapping>());
    EXPECT_EQ(h.state().as<State::Mapping>()->mapping.draft.destinations.at(0).projectName, "Next");
    EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);
}

// Ann's import has one effect under way when bob signs in on the same store. Whatever that
// effect was doing, it ends without a trace in bob's session: no event, no receipt in his
// folder, no request from either account's client, no refresh; ann's receipt is left as the
// effect found it, for her next session.
struct AccountSwitchCase {
    // Names the effect that is under way at the switch. It is only a label in failure messages;
    // drive decides what really happens.
    std::string effect;
    // Takes ann's session to the moment and calls `switchAccount` while the effect is under way.
    std::function<void(ImportsHarness&, ManualBackgroundExecutor&, const std::function<void()>&)> drive;
    // Whether ann's folder holds a receipt once everything has run out.
    bool annKeepsReceipt = false;
    // Analyses wait on a worker the test runs, and bob chooses a file of his own right after
    // the switch (his first analysis generation is 1 again, as ann's was).
    bool bobSelects = false;
};

// Steps the main thread until `moment` holds.
void stepUntil(ImportsHarness& h, const std::function<bool()>& moment) {
    while (!moment()) ASSERT_TRUE(h.harness.queue.runOne()) << "the moment never came";
}

// For use during a commit only, as it does not check the state. The reference leads into the
// session state and must not be kept over a step that changes it.
const ImportDestinationState& firstDestination(ImportsHarness& h) {
    return h.state().as<State::Committing>()->run.destinations.at(0).state;
}

// The careful form, which answers false before the run has begun and after it has ended, so it can
// be polled while stepping.
template <typename Stage>
bool firstDestinationIs(ImportsHarness& h) {
    const auto* committing = h.state().as<State::Committing>();
    return committing && committing->run.destinations.at(0).state.is<Stage>();
}

// Uses ids well above the first ones of the counting source, so they cannot be mistaken for ids
// drawn during the test.
PendingWorkspaceImportV1 receiptOfAnn(ImportsHarness& h) {
    PendingWorkspaceImportV1 receipt;
    receipt.attemptID = ImportAttemptID{ImportsHarness::counted(70)};
    receipt.clientImportID = ImportsHarness::counted(71);
    receipt.normalizedContentDigest = std::string(64, 'e');
    receipt.sourceFingerprint = std::string(64, 'f');
    receipt.destinationName = "Ann's";
    receipt.recordedAt = h.harness.scheduler.now();
    return receipt;
}

TEST(ImportsStore, AnAccountSwitchDuringAnyEffectDropsThatEffectsAnswer) {
    using Moment = std::function<void()>;
    // Leaves a hook on ann's client that answers each creation as it is made. Cases that need the
    // switch at that same moment wrap this hook.
    const auto answerAtOnce = [](ImportsHarness& h) {
        h.client->onCall = [&h](const std::string& operation) {
            if (operation == "createWorkspaceImport")
                h.client->importCreations.push_back(ImportsHarness::created(h.client->importRequests.back()));
        };
    };
    // Runs ann's first analysis to its end, so that the edit made afterwards is the only work
    // waiting.
    const auto mappingOfAnn = [](ImportsHarness& h, ManualBackgroundExecutor& worker) {
        h.reader->files.insert_or_assign("ann", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
        h.imports().selectWorkspaceImportFile(todoistSelection("ann", "Ann's"));
        h.run();
        while (worker.runOne()) h.run();
        ASSERT_TRUE(h.state().is<State::Mapping>());
    };
    // Each entry gives the label, the way to the moment, whether ann keeps a receipt, and whether
    // bob chooses a file. The last two are false where they are left out.
    const std::vector<AccountSwitchCase> cases = {
        {"loadPendingReceipt",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             // The switch follows before the queue runs, so loading the receipt has been asked for
             // but not done. It has to stay in ann's folder unread.
             ASSERT_TRUE(h.receipts()->save(receiptOfAnn(h)));
             h.imports().restorePendingWorkspaceImportIfPresent();
             switchAccount();
         },
         true},
        {"readFile",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             // The read takes 5 seconds on the scheduler and so is still under way at the switch.
             // It ends later, while everything is run out, in bob's session.
             h.reader->holdSeconds = 5;
             h.reader->files.insert_or_assign("ann", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
             h.imports().selectWorkspaceImportFile(todoistSelection("ann", "Ann's"));
             h.run();
             ASSERT_EQ(h.reader->reads, 1);
             switchAccount();
         },
         false, true},
        {"analyseFile",
         [](ImportsHarness& h, ManualBackgroundExecutor& worker, const Moment& switchAccount) {
             h.reader->files.insert_or_assign("ann", ImportFilePayload::single(ImportFileBytes(todoistFile("A", "B"))));
             h.imports().selectWorkspaceImportFile(todoistSelection("ann", "Ann's"));
             h.run();
             // The file has been read and its analysis waits on the worker, which will run it only
             // after bob has chosen his own file.
             ASSERT_EQ(worker.pendingCount(), 1u);
             switchAccount();
         },
         false, true},
        {"analyseDraft",
         [&](ImportsHarness& h, ManualBackgroundExecutor& worker, const Moment& switchAccount) {
             mappingOfAnn(h, worker);
             // Edits a copy of the draft, as the pane would, and gives it back to the session,
             // which starts a new analysis on the worker.
             auto draft = h.state().as<State::Mapping>()->mapping.draft;
             draft.destinations.at(0).projectName = "Ann's renamed";
             h.imports().updateWorkspaceImportMapping(draft);
             h.run();
             ASSERT_EQ(worker.pendingCount(), 1u);
             switchAccount();
         },
         false, true},
        {"analyseGenericConfiguration",
         [](ImportsHarness& h, ManualBackgroundExecutor& worker, const Moment& switchAccount) {
             h.reader->files.insert_or_assign(
                 "jira", ImportFilePayload::single(ImportFileBytes("Summary,Issue key,Status\nTask,WEB-1,To Do\n")));
             h.imports().selectWorkspaceImportFile(ImportFileSelection{
                 "jira", ImportFileSelection::Source{ImportFileSelection::Source::GenericPreset{
                             GenericCSVImportPreset::jira, "Web", ImportDestinationAuthority::personal()}}});
             h.run();
             while (worker.runOne()) h.run();
             auto configuration = *h.state().as<State::Mapping>()->mapping.genericConfiguration;
             configuration.jiraBaseURL = "https://jira.example.com";
             h.imports().updateWorkspaceImportGenericConfiguration(configuration);
             h.run();
             ASSERT_EQ(worker.pendingCount(), 1u);
             switchAccount();
         },
         false, true},
        {"obtainAuthentication",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             // True straight after the start, since the queue has not run. No receipt has been
             // written at this point, so none may turn up in ann's folder later.
             ASSERT_TRUE(firstDestinationIs<Dest::Authenticating>(h));
             switchAccount();
         }},
        {"persistPendingReceipt",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             // Steps one task at a time to stop where the receipt is about to be written. The
             // write must then not happen at all, in neither folder.
             stepUntil(h, [&] { return firstDestinationIs<Dest::Persisting>(h); });
             switchAccount();
         }},
        {"submitImport",
         [&](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             answerAtOnce(h);
             // Copied, because the next statement replaces the hook and still wants to call the
             // old one.
             const auto answering = h.client->onCall;
             h.client->onCall = [&h, answering, switchAccount](const std::string& operation) {
                 // Queues the answer first and switches after that, so the answer is certain to
                 // come back to a session that no longer expects it. The receipt was on disk
                 // before the request, so ann keeps it.
                 answering(operation);
                 if (operation == "createWorkspaceImport") switchAccount();
             };
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
         },
         true},
        {"lookupReceipt",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             h.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::mayHaveBeenSent)));
             h.client->onCall = [&h, switchAccount](const std::string& operation) {
                 if (operation != "getWorkspaceImport") return;
                 // The look-up would succeed and finish the import. Arriving after the switch, it
                 // may neither finish anything nor remove ann's receipt.
                 h.client->importLookupAnswers.push_back(ImportsHarness::created(h.client->importRequests.back()));
                 switchAccount();
             };
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
         },
         true},
        {"lookupExistingReceipt",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             h.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::digestConflict)));
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             h.run();
             // A digest conflict is not looked up by itself; the destination stops and waits for
             // the user. That makes the look-up started below a different effect from the one in
             // the case before.
             ASSERT_TRUE(firstDestinationIs<Dest::NeedsUserAction>(h));
             h.client->onCall = [&h, switchAccount](const std::string& operation) {
                 if (operation != "getWorkspaceImport") return;
                 auto other = ImportsHarness::created(h.client->importRequests.back());
                 other.normalizedContentDigest = std::string(64, '0');
                 h.client->importLookupAnswers.push_back(other);
                 switchAccount();
             };
             h.imports().performWorkspaceImportAction(0, ImportUserAction::showExistingResult);
         },
         true},
        {"removePendingReceipt",
         [&](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             answerAtOnce(h);
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             // The session is finished before the receipt has been removed. A switch in between
             // leaves the file in place, and ann's next session can settle it.
             stepUntil(h, [&] { return h.state().is<State::Finished>(); });
             switchAccount();
         },
         true},
        {"refreshWorkspacesAndActivate",
         [&](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             answerAtOnce(h);
             // The refresh comes after the receipt has been removed, so this case expects none in
             // ann's folder. The hook switches accounts from within the refresh itself.
             h.harness.sync->onRefresh = [&sync = *h.harness.sync, switchAccount] {
                 // Once: the hook goes, and its captures with it, before bob's own refresh.
                 const Moment now = switchAccount;
                 sync.onRefresh = nullptr;
                 now();
             };
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
         }},
        {"refreshWorkspaces",
         [&](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             // Two destinations are needed here: the first is imported while the second is still
             // to come, so the run is not over when the switch happens.
             h.previewOf({"Alpha", "Beta"});
             answerAtOnce(h);
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             stepUntil(h, [&] { return firstDestinationIs<Dest::Imported>(h); });
             switchAccount();
         },
         true},
        {"sleep",
         [](ImportsHarness& h, ManualBackgroundExecutor&, const Moment& switchAccount) {
             h.previewOf({"Alpha"});
             h.client->importCreations.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::mayHaveBeenSent)));
             // A look-up that finds nothing within grace leads to the one-second pause, which is
             // the effect this case is about.
             h.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::receiptNotFound)));
             ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
             h.run();
             ASSERT_TRUE(firstDestinationIs<Dest::Reconciling>(h));
             // Halfway through the pause. Its end falls into bob's session and must not start
             // another look-up.
             h.harness.scheduler.advance(0.5, h.harness.queue);
             switchAccount();
         },
         true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        // A new worker and a new harness for each case, so that no files, receipts or counters
        // carry over.
        ManualBackgroundExecutor worker;
        // Cases that go through previewOf need their analysis to land within run(), so they get no
        // manual worker.
        ImportsHarness h(c.bobSelects ? &worker : nullptr);
        h.reader->clock = &h.harness;
        // Held on to because h.client may stand for bob's client after the switch, while ann's
        // must still be checked for late calls.
        const auto annClient = h.client;
        // The path is copied now, while ann is signed in; asked for later, it would be the one in
        // bob's folder.
        const auto annReceiptFile = std::static_pointer_cast<PendingWorkspaceImportStore>(h.receipts())->url();
        const auto bobReceiptFile =
            WorkspaceRuntimePaths(h.harness.accountFolder("bob@example.com")).pendingWorkspaceImportURL();
        std::size_t annCallsAtSwitch = 0;
        int refreshesAtSwitch = 0;
        bool switched = false;
        const auto switchAccount = [&] {
            // The hooks could fire more than once. A second switch would take the counts anew and
            // hide calls made in between.
            ASSERT_FALSE(switched);
            switched = true;
            // Taken before the load, so a call that ann's client received during the switch would
            // count as one too many.
            annCallsAtSwitch = annClient->calls.size();
            h.store->loadWorkspace(AccountStoreHarness::session("bob@example.com"), "https://api.example.com", {});
            // Taken after the load, so a refresh that the load itself makes is not put down to
            // ann's import.
            refreshesAtSwitch = h.harness.sync->refreshCount;
            if (!c.bobSelects) return;
            h.reader->files.insert_or_assign("bob", ImportFilePayload::single(ImportFileBytes(todoistFile("C", "D"))));
            h.imports().selectWorkspaceImportFile(todoistSelection("bob", "Bob's"));
        };
        c.drive(h, worker, switchAccount);
        // Everything runs out: the main thread, the worker and every wait.
        for (int round = 0; round < 3; ++round) {
            h.run();
            while (worker.runOne()) h.run();
            // Three rounds of 300 seconds make 900, far more than the 5-second read, the
            // one-second pause and the 120 seconds of grace, so whatever was waiting gets its
            // chance to go wrong.
            h.harness.scheduler.advance(300, h.harness.queue);
        }
        h.run();
        ASSERT_TRUE(switched);

        if (c.bobSelects) {
            const auto* mapping = h.state().as<State::Mapping>();
            ASSERT_NE(mapping, nullptr);
            // Ann's analysis had this same number or a higher one in her own session. The number
            // alone cannot tell the two apart, so the name and the tasks below have to be bob's.
            EXPECT_EQ(mapping->mapping.generation, ImportAnalysisGeneration{1});
            EXPECT_EQ(mapping->mapping.draft.destinations.at(0).projectName, "Bob's");
            ASSERT_EQ(mapping->mapping.draft.destinations.at(0).tasks.size(), 2u);
            EXPECT_EQ(mapping->mapping.draft.destinations.at(0).tasks[0].title, "C");
        } else {
            EXPECT_EQ(h.state(), State{State::Selecting{}});
        }
        // Nothing was asked of the server since, by either account.
        EXPECT_EQ(annClient->calls.size(), annCallsAtSwitch);
        // Where the load made a new client, it must not have taken over ann's request or her
        // look-up.
        if (h.client != annClient) {
            EXPECT_TRUE(h.client->importRequests.empty());
            EXPECT_TRUE(h.client->importLookups.empty());
        }
        EXPECT_EQ(h.harness.sync->refreshCount, refreshesAtSwitch);
        EXPECT_FALSE(std::filesystem::exists(bobReceiptFile));
        // Compares both ways: a receipt that should have stayed must be there, and one that was
        // never written or was already removed must not.
        EXPECT_EQ(std::filesystem::exists(annReceiptFile), c.annKeepsReceipt);
        EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);
    }
}

// A cancel while a destination is in flight cancels its attempt's tasks: one not yet run
// never runs. Before the receipt is written that ends the destination on the spot; once it
// is written the request is never sent, and the look-up that takes its place settles it as
// cancelled after the grace period.
TEST(ImportsStore, CancellingARunStopsTheTasksOfTheAttemptInFlight) {
    struct Case {
        std::string stage;
        std::function<bool(const Dest&)> reached;
        // Decides which ending is expected: a destination dropped on the spot, or one that still
        // has to be looked up.
        bool receiptWritten;
    };
    const std::vector<Case> cases = {
        {"authenticating", [](const Dest& d) { return d.is<Dest::Authenticating>(); }, false},
        {"persisting", [](const Dest& d) { return d.is<Dest::Persisting>(); }, false},
        {"submitting", [](const Dest& d) { return d.is<Dest::Submitting>(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        ImportsHarness h;
        h.previewOf({"Alpha", "Beta"});
        // Says that the server knows nothing of the import, which is true here, as no request is
        // ever sent. The look-ups go on until the grace period ends.
        h.client->onCall = [&](const std::string& operation) {
            if (operation == "getWorkspaceImport")
                h.client->importLookupAnswers.push_back(std::unexpected(WorkspaceImportAPIError::of(APIKind::receiptNotFound)));
        };
        const auto receiptFile = std::static_pointer_cast<PendingWorkspaceImportStore>(h.receipts())->url();
        // The folder has to exist before the counter starts to watch the file in it.
        std::filesystem::create_directories(receiptFile.parent_path());
        testing::FileReplacementCounter writes(receiptFile);
        ASSERT_TRUE(writes.isWatching());
        ASSERT_TRUE(h.imports().startWorkspaceImport(h.plan()));
        // Stops with the effect of this stage registered but not yet run, which is why exactly one
        // task is counted below.
        stepUntil(h, [&] { return c.reached(firstDestination(h)); });
        // Copied out of the state, since the cancel changes the destination it is read from.
        const ImportAttemptID attempt = *firstDestination(h).attemptID();
        ASSERT_EQ(h.imports().attemptTaskCount(attempt), 1u);
        ASSERT_EQ(h.imports().runningEffectTaskCount(), 1u);
        // Reaching the submitting stage means that the receipt has been written once; in the two
        // stages before it the file has not been touched.
        EXPECT_EQ(writes.count(), c.receiptWritten ? 1u : 0u);

        h.imports().cancelWorkspaceImport();
        if (c.receiptWritten) {
            // The look-up under the same attempt is the one task left.
            EXPECT_EQ(h.imports().attemptTaskCount(attempt), 1u);
            EXPECT_EQ(h.imports().runningEffectTaskCount(), 1u);
            // The destination remembers that it was cancelled while it is being looked up, so a
            // missing receipt ends it as cancelled and not with a new request.
            EXPECT_TRUE(std::get<Dest::Reconciling>(firstDestination(h).value).cancelRequested);
        } else {
            EXPECT_EQ(h.imports().attemptTaskCount(attempt), 0u);
        }
        // Six rounds of 30 seconds make 180, enough to pass the 120 seconds of grace. Cases that
        // end at once leave the loop before its first round.
        for (int round = 0; round < 6 && h.state().is<State::Committing>(); ++round) {
            h.run();
            h.harness.scheduler.advance(30, h.harness.queue);
        }
        h.run();
        const auto* finished = h.state().as<State::Finished>();
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(finished->summary.importedProjects, 0);
        // Beta counts as well, although its turn never came: a cancel ends the destinations still
        // waiting along with the one in flight.
        EXPECT_EQ(finished->summary.cancelledProjects, 2);
        EXPECT_TRUE(h.client->importRequests.empty());
        // Before the receipt was written, it never is; after, only the look-ups rewrite it
        // (to say its result is being checked).
        if (!c.receiptWritten) {
            EXPECT_EQ(writes.count(), 0u);
        }
        EXPECT_EQ(h.receiptOnDisk(), std::nullopt);
        EXPECT_EQ(h.imports().runningEffectTaskCount(), 0u);
    }
}

TEST(ImportsStore, QuotaPreviewCountsOwnedLiveWorkspaces) {
    ImportsHarness h;
    EXPECT_EQ(h.imports().workspaceImportQuotaPreview(3), (WorkspaceImportQuotaPreview{3, 25, 25}));
    // The limit belongs to the quota: 25 projects fit and 26 do not.
    EXPECT_TRUE(h.imports().workspaceImportQuotaPreview(25).appearsWithinQuota());
    EXPECT_FALSE(h.imports().workspaceImportQuotaPreview(26).appearsWithinQuota());
}

// Chooses one Todoist export per name, each with a "Doing" and a "Done" section of two
// tasks, and lets the analysis land.
void mappingOfSections(ImportsHarness& h, const std::vector<std::string>& names) {
    // Makes one file for each name, numbered so that titles differ between the destinations. Each
    // has four tasks, two in either section.
    std::vector<ImportFileBytes> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto n = std::to_string(i);
        files.emplace_back("TYPE,CONTENT\nsection,Doing\ntask,Draft " + n + "\ntask,Review " + n +
                           "\nsection,Done\ntask,Ship " + n + "\ntask,Announce " + n + "\n");
    }
    h.reader->files.insert_or_assign("tb", ImportFilePayload::batch(*NonEmptyArray<ImportFileBytes>::fromList(files)));
    h.imports().selectWorkspaceImportFile(ImportFileSelection{
        "tb", ImportFileSelection::Source{ImportFileSelection::Source::TodoistBatch{
                  *NonEmptyArray<std::string>::fromList(names), ImportDestinationAuthority::personal()}}});
    // With a manual worker this only reads the files and queues the analysis; the tests that use
    // one step the worker themselves afterwards.
    h.run();
}

// Needs a session in its mapping state. It returns a reference into that state, so a test that
// wants to compare before and after takes a copy.
const ImportMappingState& mappingIn(ImportsHarness& h) { return h.state().as<State::Mapping>()->mapping; }

// A keystroke in one destination's name on a long import must not copy the others: the
// edited state shares every destination it did not change, and the analysis shown while
// the new one runs, with the state before it; the analysis that lands keeps them shared.
TEST(ImportsStore, AnEditCopiesOnlyTheDestinationItChanges) {
    ManualBackgroundExecutor worker;
    ImportsHarness h(&worker);
    mappingOfSections(h, {"Alpha", "Beta", "Gamma", "Delta"});
    while (worker.runOne()) h.run();
    ASSERT_TRUE(h.state().is<State::Mapping>());
    const ImportMappingState before = mappingIn(h);
    const auto count = before.draft.destinations.size();
    ASSERT_EQ(count, 4u);

    const struct {
        const char* what;
        // Has to be the same index that the edit uses, since the check below expects a new
        // destination here and shared ones elsewhere.
        std::size_t index;
        std::function<ImportDraft(ImportDraft)> edit;
    } cases[] = {
        {"a name", 1, [](ImportDraft d) { return ImportMappingPresentation::renamed(std::move(d), 1, "Beta 2"); }},
        {"a board mode", 3,
         [](ImportDraft d) {
             return ImportMappingPresentation::withBoardMode(std::move(d), 3, ProjectBoardMode::collective);
         }},
        {"a section", 0,
         [](ImportDraft d) {
             // Reads the rows before the draft is moved into the call, as they are taken from its
             // destination.
             const auto rows = TodoistSectionMappingProjection::rows(d.destinations[0]);
             return ImportMappingPresentation::withSectionChoice(std::move(d), 0, rows.at(0),
                                                                 ImportDispositionChoice::skip);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportMappingState settled = mappingIn(h);
        h.imports().updateWorkspaceImportMapping(c.edit(settled.draft));
        // The edit shows in the state at once, while its analysis is still waiting on the worker.
        const ImportMappingState edited = mappingIn(h);
        ASSERT_TRUE(edited.isAnalysing);
        // Compares which object is held and not what it contains. For the edit of index 1,
        // destinations 0, 2 and 3 must be the same objects as before and destination 1 a new one.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(edited.draft.destinations.shared(i) == settled.draft.destinations.shared(i), i != c.index) << i;
        EXPECT_TRUE(edited.analysis.sharesWith(settled.analysis));
        // The state before is as it was.
        EXPECT_EQ(settled.draft.destinations[c.index], before.draft.destinations[c.index]);

        h.run();
        while (worker.runOne()) h.run();
        const ImportMappingState landed = mappingIn(h);
        ASSERT_FALSE(landed.isAnalysing);
        // The landing analysis must leave the draft alone. If it brought a draft of its own, the
        // destinations would be equal in content but no longer shared.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(landed.draft.destinations.shared(i), edited.draft.destinations.shared(i)) << i;
        // Makes sure that a new analysis has arrived, and not merely that the mark for a running
        // one has gone.
        EXPECT_FALSE(landed.analysis.sharesWith(settled.analysis));
        // Undone, the draft reads as before, and so does its analysis.
        h.imports().updateWorkspaceImportMapping(before.draft);
        h.run();
        while (worker.runOne()) h.run();
        // Returns to the first draft, by content and not by identity, which also gives the next
        // case the same start.
        EXPECT_EQ(mappingIn(h).draft, before.draft);
        EXPECT_EQ(mappingIn(h).analysis, before.analysis);
    }
}

// Whatever the edits and however they overlap the analyses, the analysis that lands is the
// one of the draft shown, as a fresh analysis of that draft reads it.
TEST(ImportsStore, TheAnalysisAfterEditsIsTheEditedDraftsAnalysis) {
    using Edit = std::function<ImportDraft(ImportDraft)>;
    namespace P = ImportMappingPresentation;
    // Captures by value, because the edits are kept in the table and run long after this call has
    // returned.
    const auto rename = [](std::size_t index, std::string name) -> Edit {
        return [=](ImportDraft d) { return P::renamed(std::move(d), index, name); };
    };
    const auto section = [](std::size_t index, std::size_t row, ImportDispositionChoice choice) -> Edit {
        return [=](ImportDraft d) {
            // The rows come from the draft handed in, so a choice made after other edits works on
            // their result.
            const auto rows = TodoistSectionMappingProjection::rows(d.destinations[index]);
            return P::withSectionChoice(std::move(d), index, rows.at(row), choice);
        };
    };
    using Code = ImportProblem::Code;
    // Four exports of two "Doing" tasks and two "Done" ones (skipped unless chosen).
    const struct {
        const char* what;
        // Applied in this order, each to the result of the one before. In the row of quick
        // keystrokes one name is empty on the way; its analysis must not be what remains, as the
        // last name is valid.
        std::vector<Edit> edits;
        // Whether each analysis lands before the next edit.
        bool settleBetween;
        // A blank name makes the plan invalid, a repeated one does not: it is reported as a
        // problem, but the import may go on.
        bool valid;
        // Counts only destinations that still have a task to import. With its "Doing" section
        // skipped Alpha has none left, so 3 of the 4 remain.
        std::int64_t projects;
        // Unedited, four exports give 4 x 2 = 8 active tasks. Keeping one "Done" section makes
        // that 10, skipping one "Doing" section makes it 6.
        std::int64_t active;
        // Active and skipped tasks add up to 16 in each row. In the last one, two tasks gained in
        // Beta and two lost in Delta leave 8 and 8, while Delta drops out as a project.
        std::int64_t skipped;
        // A code the analysis has to report. A row without one makes no statement about problems.
        std::optional<Code> problem;
    } cases[] = {
        {"a name", {rename(1, "Beta 2")}, true, true, 4, 8, 8, std::nullopt},
        {"a name made blank", {rename(2, "  ")}, true, false, 4, 8, 8, Code::blankProjectName},
        {"a name repeated", {rename(3, "Alpha")}, true, true, 4, 8, 8, Code::duplicateProjectName},
        {"a destination left without tasks", {section(0, 0, ImportDispositionChoice::skip)}, true, true, 3, 6, 10,
         std::nullopt},
        {"a Done section kept", {section(2, 1, ImportDispositionChoice::backlog)}, true, true, 4, 10, 6, std::nullopt},
        {"keystrokes faster than the analyses",
         {rename(1, "B"), rename(1, "Be"), rename(1, ""), rename(1, "Bet")}, false, true, 4, 8, 8, std::nullopt},
        {"edits of three destinations",
         {rename(0, "One"), section(1, 1, ImportDispositionChoice::inProgress), rename(0, "One!"),
          section(3, 0, ImportDispositionChoice::skip), rename(3, "Gamma")},
         true, true, 3, 8, 8, Code::duplicateProjectName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualBackgroundExecutor worker;
        ImportsHarness h(&worker);
        mappingOfSections(h, {"Alpha", "Beta", "Gamma", "Delta"});
        while (worker.runOne()) h.run();
        ASSERT_TRUE(h.state().is<State::Mapping>());
        // Each edit applies to the session's draft as it is then, as the pane does.
        for (const auto& edit : c.edits) {
            // The edit receives a copy of the draft, so the session's own state changes only
            // through this call.
            h.imports().updateWorkspaceImportMapping(edit(mappingIn(h).draft));
            h.run();
            // Where this is false the analyses pile up on the worker, and those of earlier edits
            // come to run after the draft has moved on.
            if (c.settleBetween) {
                while (worker.runOne()) h.run();
            }
        }
        while (worker.runOne()) h.run();
        // A reference is enough here, as nothing changes the session after this point.
        const ImportMappingState& landed = mappingIn(h);
        ASSERT_FALSE(landed.isAnalysing);
        // The measure of the whole test: an analysis pieced together from earlier ones has to
        // equal one made from the shown draft alone.
        EXPECT_EQ(*landed.analysis, ImportPlanBuilder::analyse(landed.draft));
        EXPECT_EQ(landed.analysis->validation.isValid(), c.valid);
        EXPECT_EQ(landed.analysis->preview.projectCount, c.projects);
        EXPECT_EQ(landed.analysis->preview.activeTaskCount, c.active);
        EXPECT_EQ(landed.analysis->preview.skippedTaskCount, c.skipped);
        const auto& problems = landed.analysis->problems;
        EXPECT_EQ(std::ranges::any_of(problems, [&](const ImportProblem& p) { return c.problem == p.code; }),
                  c.problem.has_value());
        // Without a valid plan there are no intents to compare, so the row with the blank name
        // ends here.
        if (const auto* plan = landed.analysis->validation.value()) {
            std::vector<std::string> names;
            for (const auto& intent : plan->intents().elements()) names.push_back(intent.destination.projectName);
            std::vector<std::string> shown;
            // Works out from the draft which projects the plan should hold: those with at least
            // one task not skipped, in the order shown. For the row that empties Alpha these are
            // Beta, Gamma and Delta.
            for (const auto& destination : landed.draft.destinations) {
                const bool active = std::ranges::any_of(destination.tasks, [](const ImportTaskDraft& task) {
                    return !task.disposition.isSkip();
                });
                if (active) shown.push_back(destination.projectName);
            }
            EXPECT_EQ(names, shown);
        }
    }
}

}  // namespace imports_store_tests
}  // namespace dovede
