// The import session driven through the store against the development server in this
// process, over the real client and curl.
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/stores/WorkspaceServices.hpp"
#include "core/importing/presentation/ImportMappingPresentation.hpp"
#include "core/importing/settings/ImportSettingsProjection.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TestedPrograms.hpp"

namespace dovede {
namespace import_session_end_to_end_tests {

using testing::Device;
using testing::SharedDeviceHarness;
using Json = nlohmann::json;
using State = ImportSessionState;
using Dest = ImportDestinationState;

// The exports of two Todoist projects, each with a section moved to Done.
const std::string launchExport =
    "TYPE,CONTENT,DESCRIPTION\n"
    "task,Pick a name,Short and clear\n"
    "section,Doing\n"
    "task,Write copy,Landing page first\n"
    "section,Done\n"
    "task,Old draft,Not wanted\n";
const std::string hiringExport =
    "TYPE,CONTENT,DESCRIPTION\n"
    "task,Post the role,\n"
    "section,Done\n"
    "task,Archived post,\n"
    "task,Another archived post,\n";

struct FileReader : WorkspaceImportFileReading {
    std::map<std::string, ImportFilePayload> files;
    Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) override {
        auto node = files.extract(selection.token);
        if (node.empty()) co_return std::unexpected(ImportFileReadFailure::unavailable());
        co_return std::move(node.mapped());
    }
};

// The server's scripted delays: passed at once, or, once `hold` is set, held on the
// server's thread until the test lets them go.
struct ServerDelays {
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    bool holding = false;

    void sleep() {
        std::unique_lock lock(mutex);
        if (!hold) return;
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !hold; });
        holding = false;
    }
    // False when no request came to be held (a guard against a test hanging, not a wait).
    bool waitUntilHolding() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return holding; });
    }
    void setHold(bool value) {
        std::lock_guard lock(mutex);
        hold = value;
        changed.notify_all();
    }
};

struct LetGo {
    ServerDelays& delays;
    ~LetGo() { delays.setHold(false); }
};

struct ImportServer : SharedDeviceHarness {
    std::shared_ptr<FileReader> reader = std::make_shared<FileReader>();
    std::shared_ptr<ServerDelays> delays;

    ImportServer() : ImportServer(std::make_shared<ServerDelays>()) {}
    explicit ImportServer(std::shared_ptr<ServerDelays> held)
        : SharedDeviceHarness([held](devserver::DevServerOptions& options) {
              options.testFaults = true;
              options.sleeper = [held](std::chrono::milliseconds) { held->sleep(); };
          }),
          delays(std::move(held)) {}

    // Lets the main thread, the transfers held on `worker` and the timers run out.
    void settleWith(ManualBackgroundExecutor& worker) {
        for (int round = 0; round < 100; ++round) {
            queue.runUntilIdle();
            if (worker.runAll() > 0) continue;
            if (scheduler.pendingCount() == 0) break;
            scheduler.advance(1, queue);
        }
        queue.runUntilIdle();
    }

    void fault(Json script) {
        const auto answer = server.caller.call("POST", "/test/faults", std::move(script));
        if (answer.status != 200) throw std::runtime_error("fault refused: " + answer.text);
    }

    // Chooses the exports as one batch and takes the session to its preview.
    void preview(Device& device, std::vector<std::string> exports, std::vector<std::string> names) {
        auto& imports = device->imports();
        imports.configureWorkspaceImportFileReader(reader);
        std::vector<ImportFileBytes> files;
        for (auto& file : exports) files.emplace_back(std::move(file));
        reader->files.insert_or_assign(
            "chosen", files.size() == 1 ? ImportFilePayload::single(files[0])
                                        : ImportFilePayload::batch(*NonEmptyArray<ImportFileBytes>::fromList(files)));
        const auto authority = ImportDestinationAuthority::personal();
        ImportFileSelection selection{"chosen", names.size() == 1
                                                    ? ImportFileSelection::Source{ImportFileSelection::Source::Todoist{
                                                          names[0], authority}}
                                                    : ImportFileSelection::Source{ImportFileSelection::Source::TodoistBatch{
                                                          *NonEmptyArray<std::string>::fromList(names), authority}}};
        imports.selectWorkspaceImportFile(std::move(selection));
        settle();
        ASSERT_TRUE(imports.importSessionState().is<State::Mapping>());
        imports.showWorkspaceImportPreview();
        ASSERT_TRUE(imports.importSessionState().is<State::Preview>());
    }

    std::size_t workspacesOf(const AuthSession& account) { return workspacesOf(account, server.caller); }
    static std::size_t workspacesOf(const AuthSession& account, testing::DevServerCaller& caller) {
        return caller.call("GET", "/api/v1/workspaces", std::nullopt, account.tokens.accessToken).body.size();
    }

    const ValidatedImportPlan& plan(Device& device) {
        return device->imports().importSessionState().as<State::Preview>()->plan;
    }
};

// One task as a board shows it.
struct ShownTask {
    std::string title;
    std::string summary;
    WorkStatus status = WorkStatus::backlog;
    friend auto operator<=>(const ShownTask&, const ShownTask&) = default;
};

std::ostream& operator<<(std::ostream& out, const ShownTask& task) {
    return out << "{" << task.title << ", " << task.summary << ", " << rawValue(task.status) << "}";
}

// Every shared project the device lists after a refresh, by name, with the tasks its board
// shows once opened.
using Boards = std::map<std::string, std::set<ShownTask>>;

Boards boardsOf(ImportServer& h, Device& device) {
    h.run(device->sync().refreshSharedWorkspaceStateWithRecovery());
    const std::vector<SharedWorkspaceProjectBinding> bindings = device->sharedProjectBindings();
    Boards boards;
    for (const auto& binding : bindings) {
        device->projects().switchProject(binding.localProjectID);
        h.settle();
        h.run(device.sync->reloadActiveSharedProjectWithOutcome());
        std::string name;
        for (const auto& project : device->projects().list()) {
            if (project.id == binding.localProjectID) name = project.name;
        }
        auto& tasks = boards[name];
        for (const auto& [id, item] : device->snapshot().workItems) {
            tasks.insert(ShownTask{std::string(item.title.view()), std::string(item.summary.view()), item.status});
        }
    }
    return boards;
}

// Remembers the import requests it passes on, so a test can send one again.
struct RecordingTransport : HTTPTransport {
    std::shared_ptr<HTTPTransport> next;
    std::mutex mutex;
    std::vector<HTTPRequest> imports;

    explicit RecordingTransport(std::shared_ptr<HTTPTransport> through) : next(std::move(through)) {}
    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) override {
        if (request.method == "POST" && request.url.ends_with("/api/v1/workspaces/imports")) {
            std::lock_guard lock(mutex);
            imports.push_back(request);
        }
        return next->send(request);
    }
};

TEST(ImportSessionEndToEnd, TwoExportsBecomeTwoProjectsOnTheServer) {
    ImportServer h;
    const AuthSession ann = h.signUp("ann@example.com");
    Device laptop = h.open(ann, h.folder / "laptop");
    h.preview(laptop, {launchExport, hiringExport}, {"Launch", "Hiring"});
    const auto plan = laptop->imports().importSessionState().as<State::Preview>()->plan;
    ASSERT_TRUE(laptop->imports().startWorkspaceImport(plan));
    h.settle();
    const auto* finished = laptop->imports().importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedProjects, 2);
    EXPECT_EQ(finished->summary.importedTasks, 3);
    EXPECT_EQ(h.workspacesOf(ann), 2u);

    // Another computer of the account, on its own data folder, finds both boards whole;
    // what stood in a Done section was never imported.
    Device desktop = h.open(ann, h.folder / "desktop");
    const Boards expected = {
        {"Launch", {{"Pick a name", "Short and clear", WorkStatus::backlog},
                    {"Write copy", "Landing page first", WorkStatus::inMotion}}},
        {"Hiring", {{"Post the role", "", WorkStatus::backlog}}},
    };
    EXPECT_EQ(boardsOf(h, desktop), expected);
    EXPECT_FALSE(desktop->lastError()) << *desktop->lastError();
}

// The app closes while a request is on its way: either before the server got it or after
// it created the project but before its answer was read. The next start on the same folder
// finds the receipt and settles on exactly one project.
TEST(ImportSessionEndToEnd, AFreshStoreOnAFolderHoldingASubmittingReceiptRecoversIt) {
    for (const bool serverGotIt : {false, true}) {
        SCOPED_TRACE(serverGotIt ? "the server created it" : "the server never got it");
        ImportServer h;
        const AuthSession ann = h.signUp("ann@example.com");
        {
            Device laptop = h.open(ann, h.folder / "laptop");
            h.preview(laptop, {launchExport}, {"Launch"});
            ASSERT_TRUE(laptop->imports().startWorkspaceImport(h.plan(laptop)));
            const auto receipts = servicesOf(*laptop).folder.pendingWorkspaceImportStore();
            const auto submitting = [&] {
                const auto loaded = receipts->load();
                return loaded && *loaded && (*loaded)->requestStatus == PendingWorkspaceImportRequestStatus::submitting;
            };
            // One main-thread step at a time: requests run to their end within a step.
            while (!(submitting() && h.workspacesOf(ann) == (serverGotIt ? 1u : 0u))) ASSERT_TRUE(h.queue.runOne());
        }
        h.queue.runUntilIdle();
        EXPECT_EQ(h.workspacesOf(ann), serverGotIt ? 1u : 0u);

        Device again = h.open(ann, h.folder / "laptop");
        // Looked up until the grace period ends. A request the server never got cannot be
        // rebuilt from the receipt alone: the user chooses the same file again and the
        // import resumes under the receipt's ids.
        for (int round = 0; round < 5 && again->imports().importSessionState().is<State::Recovering>(); ++round) {
            h.scheduler.advance(60, h.queue);
            h.settle();
        }
        if (!serverGotIt) {
            const auto* required = again->imports().importSessionState().as<State::RecoveryRequired>();
            ASSERT_NE(required, nullptr);
            ASSERT_TRUE(std::holds_alternative<ImportRecoveryRequirement::ReselectSource>(required->requirement.value));
            again->imports().configureWorkspaceImportFileReader(h.reader);
            h.reader->files.insert_or_assign("again", ImportFilePayload::single(ImportFileBytes(launchExport)));
            again->imports().reselectPendingWorkspaceImportFile(ImportFileSelection{
                "again", ImportFileSelection::Source{ImportFileSelection::Source::Todoist{
                             "Launch", ImportDestinationAuthority::personal()}}});
            h.settle();
            ASSERT_TRUE(again->imports().resumePendingWorkspaceImportFromMapping());
            h.settle();
        }
        const auto* finished = again->imports().importSessionState().as<State::Finished>();
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(finished->summary.importedProjects, 1);
        EXPECT_EQ(h.workspacesOf(ann), 1u);
        EXPECT_EQ(*servicesOf(*again).folder.pendingWorkspaceImportStore()->load(), std::nullopt);
    }
}

// The server holds the import request before its route runs while the user cancels. The
// look-up the cancel starts finds nothing yet; what follows depends on whether the route
// then runs (one project, found by the look-ups) or the connection drops before it (no
// project: the destination ends cancelled once the grace period is over, and the request
// is never sent again).
TEST(ImportSessionEndToEnd, ACancelDuringADelayedSubmissionNeverGivesTwoProjects) {
    for (const bool serverGetsIt : {true, false}) {
        SCOPED_TRACE(serverGetsIt ? "the route runs after the delay" : "the connection drops after the delay");
        ImportServer h;
        ManualBackgroundExecutor transfers;
        h.transfers = &transfers;
        const AuthSession ann = h.signUp("ann@example.com");
        auto recording = std::make_shared<RecordingTransport>(h.transport);
        Device laptop = h.openAt(ann, h.folder / "laptop", h.server.server->baseURL(), recording);
        h.settleWith(transfers);
        h.preview(laptop, {launchExport}, {"Launch"});
        h.settleWith(transfers);
        Json delayed{{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"delay_ms", 30'000}};
        if (!serverGetsIt) delayed["drop"] = true;
        h.fault(delayed);
        h.delays->setHold(true);

        auto& imports = laptop->imports();
        ASSERT_TRUE(imports.startWorkspaceImport(h.plan(laptop)));
        // Up to the request waiting for its transfer, its receipt on disk.
        while (transfers.pendingCount() == 0) ASSERT_TRUE(h.queue.runOne());
        const auto* committing = imports.importSessionState().as<State::Committing>();
        ASSERT_NE(committing, nullptr);
        ASSERT_TRUE(committing->run.destinations.at(0).state.is<Dest::Submitting>());
        std::jthread sending([&] { transfers.runOne(); });
        // Declared after the thread: whatever happens, the request is let go before it is joined.
        const LetGo letGo{*h.delays};
        ASSERT_TRUE(h.delays->waitUntilHolding());

        imports.cancelWorkspaceImport();
        h.queue.runUntilIdle();
        transfers.runAll();
        h.queue.runUntilIdle();
        committing = imports.importSessionState().as<State::Committing>();
        ASSERT_NE(committing, nullptr);
        const auto* reconciling = std::get_if<Dest::Reconciling>(&committing->run.destinations.at(0).state.value);
        ASSERT_NE(reconciling, nullptr);
        EXPECT_TRUE(reconciling->cancelRequested);
        EXPECT_EQ(reconciling->failure, ImportFailure::of(ImportFailure::Kind::receiptMissingWithinGrace));
        EXPECT_EQ(h.workspacesOf(ann), 0u);

        h.delays->setHold(false);
        sending.join();
        for (int round = 0; round < 10 && imports.importSessionState().is<State::Committing>(); ++round) {
            h.settleWith(transfers);
            h.scheduler.advance(30, h.queue);
        }
        const auto* finished = imports.importSessionState().as<State::Finished>();
        ASSERT_NE(finished, nullptr);
        EXPECT_EQ(finished->summary.importedProjects, serverGetsIt ? 1 : 0);
        EXPECT_EQ(finished->summary.cancelledProjects, serverGetsIt ? 0 : 1);
        EXPECT_EQ(*servicesOf(*laptop).folder.pendingWorkspaceImportStore()->load(), std::nullopt);

        // Nothing is sent again later: the one request stays the only one.
        h.scheduler.advance(600, h.queue);
        h.settleWith(transfers);
        EXPECT_EQ(h.workspacesOf(ann), serverGetsIt ? 1u : 0u);
        EXPECT_EQ(recording->imports.size(), 1u);
    }
}

// The server refuses the import request through its fault script, before its route runs.
// Each refusal reaches its disposition: the destination waits for the user with the
// refusal's sentence and buttons while its receipt stays on disk, and stopping clears the
// receipt with nothing created. A 429 is the exception: the same request goes again once
// its Retry-After has passed on the store's clock, and not a second earlier.
TEST(ImportSessionEndToEnd, ScriptedRefusalsReachTheirDispositions) {
    using Kind = ImportFailure::Kind;
    using Disposition = ImportFailureDisposition;
    using Action = ImportUserAction;
    struct Row {
        std::string name;
        int status;
        std::string code;
        std::optional<std::string> retryAfter;
        ImportFailure failure;
        ImportFailureDisposition disposition;
        std::string sentence;
        std::vector<Action> actions;
    };
    const std::vector<Row> rows = {
        {"rate limited", 429, "RATE_LIMITED", "7", ImportFailure::rateLimited(7), Disposition::wait(7),
         "Try again after 7 seconds.", {Action::stop}},
        {"imports disabled", 503, "IMPORTS_DISABLED", std::nullopt, ImportFailure::of(Kind::importsDisabled),
         Disposition::of(Disposition::Kind::stopCommits), "Imports are temporarily disabled.", {Action::stop}},
        {"workspace limit", 403, "WORKSPACE_LIMIT", std::nullopt, ImportFailure::of(Kind::quotaExceeded),
         Disposition::of(Disposition::Kind::refreshAuthority), "The workspace quota was reached.",
         {Action::updateMapping, Action::stop}},
        {"digest mismatch", 422, "IMPORT_DIGEST_MISMATCH", std::nullopt, ImportFailure::of(Kind::digestMismatch),
         Disposition::of(Disposition::Kind::implementationFailure),
         "The import contract did not match. Stop and update Dovede.", {Action::stop}},
        {"id reused", 409, "IMPORT_ID_REUSED", std::nullopt, ImportFailure::of(Kind::digestConflict),
         Disposition::of(Disposition::Kind::showExistingResult), "This import ID already belongs to another result.",
         {Action::showExistingResult, Action::stop}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImportServer h;
        const AuthSession ann = h.signUp("ann@example.com");
        auto recording = std::make_shared<RecordingTransport>(h.transport);
        Device laptop = h.openAt(ann, h.folder / "laptop", h.server.server->baseURL(), recording);
        h.preview(laptop, {launchExport}, {"Launch"});
        Json refusal{{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"status", row.status},
                     {"code", row.code}, {"message", "Refused by the script."}};
        if (row.retryAfter) refusal["retry_after"] = *row.retryAfter;
        h.fault(refusal);

        auto& imports = laptop->imports();
        ASSERT_TRUE(imports.startWorkspaceImport(h.plan(laptop)));
        // Timers are left alone: the store's clock moves only where the test moves it.
        h.queue.runUntilIdle();
        ASSERT_EQ(recording->imports.size(), 1u);
        const std::string importID = Json::parse(recording->imports[0].body.value_or("{}")).at("client_import_id");
        const auto* committing = imports.importSessionState().as<State::Committing>();
        ASSERT_NE(committing, nullptr);
        const auto* needs = std::get_if<Dest::NeedsUserAction>(&committing->run.destinations.at(0).state.value);
        ASSERT_NE(needs, nullptr);
        EXPECT_EQ(needs->failure, row.failure);
        EXPECT_EQ(needs->failure.disposition(), row.disposition);
        const auto shown = ImportSettingsProjection::project(imports.importSessionState());
        ASSERT_EQ(shown.progressRows.size(), 1u);
        EXPECT_EQ(shown.progressRows[0].status, ImportProgressStatus::needsAttention);
        EXPECT_EQ(shown.progressRows[0].detail, row.sentence);
        EXPECT_EQ(shown.progressRows[0].actions, row.actions);

        // The receipt still guards the request; the server created nothing.
        const auto receipts = servicesOf(*laptop).folder.pendingWorkspaceImportStore();
        const auto kept = receipts->load();
        ASSERT_TRUE(kept && *kept);
        EXPECT_EQ(UUID::parse(importID), (*kept)->clientImportID);
        EXPECT_EQ((*kept)->requestStatus, PendingWorkspaceImportRequestStatus::submitting);
        EXPECT_EQ(h.workspacesOf(ann), 0u);
        const auto lookedUp = [&] {
            return h.server.caller.call("GET", "/api/v1/workspaces/imports/" + importID, std::nullopt,
                                        ann.tokens.accessToken);
        };
        EXPECT_EQ(lookedUp().status, 404);

        if (row.retryAfter) {
            const auto seconds = std::stoi(*row.retryAfter);
            h.scheduler.advance(seconds - 1, h.queue);
            h.queue.runUntilIdle();
            EXPECT_EQ(recording->imports.size(), 1u);
            EXPECT_TRUE(imports.importSessionState().is<State::Committing>());
            h.scheduler.advance(1, h.queue);
            h.settle();
            // The same request again, under the same id and digest.
            ASSERT_EQ(recording->imports.size(), 2u);
            EXPECT_EQ(recording->imports[1].body, recording->imports[0].body);
            const auto* finished = imports.importSessionState().as<State::Finished>();
            ASSERT_NE(finished, nullptr);
            EXPECT_EQ(finished->summary.importedProjects, 1);
            EXPECT_EQ(h.workspacesOf(ann), 1u);
            EXPECT_EQ(lookedUp().status, 200);
        } else {
            imports.performWorkspaceImportAction(0, Action::stop);
            h.settle();
            const auto* finished = imports.importSessionState().as<State::Finished>();
            ASSERT_NE(finished, nullptr);
            EXPECT_EQ(finished->summary.importedProjects, 0);
            EXPECT_EQ(finished->summary.cancelledProjects, 1);
            EXPECT_EQ(recording->imports.size(), 1u);
            EXPECT_EQ(h.workspacesOf(ann), 0u);
            EXPECT_EQ(lookedUp().status, 404);
        }
        EXPECT_EQ(*receipts->load(), std::nullopt);
    }
}

// The server is killed (SIGKILL) after storing an import whose answer never left, and
// started again on the same database and port: the client's receipt reconciles to that one
// project, and the same request sent again answers the same result.
TEST(ImportSessionEndToEnd, AServerKilledDuringSubmissionReconcilesToOneProjectAfterARestart) {
    ImportServer h;
    const auto data = h.folder / "process-data";
    auto process = std::make_unique<testing::DevServerProcess>(testing::devServerProgram(), data,
                                                               std::vector<std::string>{"--test-faults"});
    testing::DevServerCaller caller{process->baseURL, {}};
    const std::string port = process->baseURL.substr(process->baseURL.rfind(':') + 1);
    const AuthSession ann = h.signUp("ann@example.com", caller);
    auto recording = std::make_shared<RecordingTransport>(h.transport);
    Device laptop = h.openAt(ann, h.folder / "laptop", process->baseURL, recording);
    h.preview(laptop, {launchExport}, {"Launch"});
    const auto dropped = caller.call("POST", "/test/faults",
                                     Json{{"method", "POST"}, {"path", "/api/v1/workspaces/imports"},
                                          {"drop_after_handling", true}});
    ASSERT_EQ(dropped.status, 200) << dropped.text;

    ASSERT_TRUE(laptop->imports().startWorkspaceImport(h.plan(laptop)));
    while (ImportServer::workspacesOf(ann, caller) == 0) ASSERT_TRUE(h.queue.runOne());
    process->stop(SIGKILL);
    // The answer is lost and the server gone: the look-ups fail and wait.
    h.queue.runUntilIdle();
    ASSERT_TRUE(laptop->imports().importSessionState().is<State::Committing>());

    process = std::make_unique<testing::DevServerProcess>(testing::devServerProgram(), data,
                                                          std::vector<std::string>{"--test-faults", "--port", port});
    ASSERT_EQ(process->baseURL, caller.baseURL);
    h.settle();
    const auto* finished = laptop->imports().importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedProjects, 1);
    EXPECT_EQ(ImportServer::workspacesOf(ann, caller), 1u);
    EXPECT_EQ(*servicesOf(*laptop).folder.pendingWorkspaceImportStore()->load(), std::nullopt);

    ASSERT_EQ(recording->imports.size(), 1u);
    const auto again = caller.raw("POST", recording->imports[0].url, recording->imports[0].body.value_or(""),
                                  recording->imports[0].headers);
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(ImportServer::workspacesOf(ann, caller), 1u);
    const std::string importID = Json::parse(recording->imports[0].body.value_or("{}")).at("client_import_id");
    const auto stored =
        caller.call("GET", "/api/v1/workspaces/imports/" + importID, std::nullopt, ann.tokens.accessToken);
    ASSERT_EQ(stored.status, 200) << stored.text;
    EXPECT_EQ(again.body, stored.body);
    EXPECT_EQ(again.body.at("imported_task_count"), 2);
}


// Each lane's cards as the board shows them, top to bottom, by title.
std::map<WorkLane, std::vector<std::string>> lanesOf(Device& device) {
    std::map<WorkLane, std::vector<std::string>> lanes;
    for (const auto& column : ProjectionFactory::boardColumns(device->snapshot(), Instant::fromUnixSeconds(std::int64_t{0}))) {
        for (const auto& card : column.activeItems) lanes[column.id].push_back(std::string(card.title.view()));
    }
    return lanes;
}

// An export of another tool, thirty rows with the faults such files have, taken from the
// file to the board: a row with two cells too many refuses the file and names the row; a
// blank title blocks, named by its row, and the count line does not count it as ready;
// a 600-character title, a status of its own and a date that does not exist pass; the
// statuses the user maps decide the lanes and the skipped rows; the board shows each lane
// in the order of the file.
TEST(ImportSessionEndToEnd, AnOtherCSVExportReachesTheBoardInFileOrder) {
    ImportServer h;
    const AuthSession ann = h.signUp("ann@example.com");
    Device laptop = h.open(ann, h.folder / "laptop");
    auto& imports = laptop->imports();
    imports.configureWorkspaceImportFileReader(h.reader);
    const auto choose = [&](const std::string& bytes) {
        h.reader->files.insert_or_assign("chosen", ImportFilePayload::single(ImportFileBytes(bytes)));
        imports.selectWorkspaceImportFile(ImportFileSelection{
            "chosen", {ImportFileSelection::Source::GenericPreset{GenericCSVImportPreset::custom, "Launch",
                                                                 ImportDestinationAuthority::personal()}}});
        h.settle();
    };
    std::string file = testing::readFile(testing::fixturePath("importing/other-csv-30-rows.csv"));
    const auto mend = [&file](const std::string& from, const std::string& to) {
        const auto at = file.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        file.replace(at, from.size(), to);
    };

    choose(file);
    ASSERT_TRUE(imports.importSessionState().is<State::PreparationFailed>());
    EXPECT_EQ(ImportSettingsProjection::project(imports.importSessionState()).detail,
              "Row 13 has more cells than the header.");
    imports.cancelWorkspaceImport();
    ASSERT_TRUE(imports.importSessionState().is<State::Selecting>());

    mend("2026-03-12,left over,from a merge", "2026-03-12");
    choose(file);
    const auto mapping = [&]() -> const ImportMappingState& {
        return imports.importSessionState().as<State::Mapping>()->mapping;
    };
    ASSERT_TRUE(imports.importSessionState().is<State::Mapping>());
    // Only the blank title is an issue, named by its row; nothing else of the file is.
    ASSERT_EQ(mapping().analysis->problems.size(), 1u);
    EXPECT_EQ(ImportSettingsProjection::problemMessage(mapping().analysis->problems[0]),
              "A task title is blank. (row 7)");
    EXPECT_FALSE(ImportSettingsProjection::project(imports.importSessionState()).canContinueToPreview);
    const auto countLine = [&] {
        return ImportMappingPresentation::taskCountSummary(mapping().draft.destinations.at(0), mapping().draft.source);
    };
    EXPECT_EQ(countLine(), "29 tasks ready to import \u00B7 1 row to fix");

    // Every status of the file is listed, each starting at Backlog; the user sends Done to
    // Skip and In Progress to In Progress.
    const auto mapStatuses = [&] {
        GenericCSVConfiguration configuration = *mapping().genericConfiguration;
        std::vector<std::string> listed;
        for (auto& status : configuration.mapping.statuses) {
            listed.push_back(status.sourceValue);
            EXPECT_EQ(status.disposition, ImportTaskDisposition::backlog()) << status.sourceValue;
            if (status.sourceValue == "Done") status = GenericStatusMapping("Done", ImportTaskDisposition::skip());
            if (status.sourceValue == "In Progress") {
                status = GenericStatusMapping("In Progress", ImportTaskDisposition::inMotion());
            }
        }
        EXPECT_EQ(listed, (std::vector<std::string>{"Done", "In Progress", "To do", "Waiting on vendor"}));
        imports.updateWorkspaceImportGenericConfiguration(std::move(configuration));
        h.settle();
    };
    mapStatuses();
    EXPECT_EQ(countLine(), "22 tasks ready to import \u00B7 7 skipped \u00B7 1 row to fix");
    EXPECT_FALSE(ImportSettingsProjection::project(imports.importSessionState()).canContinueToPreview);

    // The row given a title, the file is chosen again: a new file, a new mapping.
    mend("\n,Step 06", "\nTask 06,Step 06");
    choose(file);
    ASSERT_TRUE(imports.importSessionState().is<State::Mapping>());
    EXPECT_EQ(mapping().analysis->problems, std::vector<ImportProblem>{});
    mapStatuses();
    EXPECT_EQ(countLine(), "23 tasks ready to import \u00B7 7 skipped");
    imports.showWorkspaceImportPreview();
    ASSERT_TRUE(imports.importSessionState().is<State::Preview>());
    const ValidatedImportPlan plan = h.plan(laptop);
    EXPECT_EQ(plan.destinations.first.intent.tasks.size(), 23u);
    EXPECT_EQ(plan.destinations.first.skippedTaskCount, 7);
    ASSERT_TRUE(imports.startWorkspaceImport(plan));
    h.settle();
    const auto* finished = imports.importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedTasks, 23);

    // Another computer of the account opens the board.
    Device desktop = h.open(ann, h.folder / "desktop");
    ASSERT_EQ(boardsOf(h, desktop).size(), 1u);
    const std::string longTitle = [&] {
        const auto lines = file.substr(file.find("Task 15"));
        return lines.substr(0, lines.find(','));
    }();
    ASSERT_EQ(longTitle.size(), 600u);
    const std::map<WorkLane, std::vector<std::string>> expected{
        {WorkLane::backlog,
         {"Task 01", "Task 04", "Task 05", "Task 07", "Task 09", "Task 11", "Task 13", longTitle, "Task 17", "Task 19",
          "Task 20", "Task 23", "Task 24", "Task 27", "Task 28"}},
        {WorkLane::inProgress,
         {"Task 02", "Task 06", "Task 10", "Task 14", "Task 18", "Task 22", "Task 26", "Task 30"}},
    };
    EXPECT_EQ(lanesOf(desktop), expected);
    // The date that does not exist stays the text it was, among the task's details.
    bool found = false;
    for (const auto& [id, item] : desktop->snapshot().workItems) {
        if (item.title.view() != "Task 20") continue;
        found = true;
        EXPECT_EQ(std::string(item.summary.view()),
                  "Step 20 of the launch\n\nImported details \u2014 CSV\nDue date: 31/02/2026");
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(desktop->lastError()) << *desktop->lastError();
}

}  // namespace import_session_end_to_end_tests
}  // namespace dovede
