/*
 * Exercises the export as the whole workspace store wires it: loading an account builds its
 * export, edits set off runs, and the status sentence tells the outcome. The ingest here answers
 * without a background step, so pumping the harness queue is enough to carry a run from edit to
 * status. Tests read what was sent from the shared ingest and the saved switch from the account's
 * folder. Order matters throughout: whether a change comes before or after the switch or a shared
 * binding decides if it is sent, waits or stays behind.
 */
#include <gtest/gtest.h>

#include "core/services/worldmodel/WorldModelIngestionClienting.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "support/AccountStoreHarness.hpp"

namespace dovede {
namespace world_model_export_store_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;

// An ingest that accepts everything at once and keeps what it was sent.
class AcceptingIngest final : public WorldModelIngestionClienting {
public:
    std::vector<WorldModelEnvelope> received;
    std::vector<std::string> baseURLs;

    // The envelopes are copied out because the span belongs to the caller. The access token is not
    // looked at.
    PushResult push(std::span<const WorldModelEnvelope> envelopes, std::string) override {
        WorldModelIngestionResponse response;
        for (const auto& envelope : envelopes) {
            received.push_back(envelope);
            response.results.push_back({envelope.sourceEventID, "accepted", std::nullopt, std::nullopt});
        }
        co_return response;
    }
};

struct Fixture {
    AccountStoreHarness harness;
    std::shared_ptr<FakeSharedWorkspaceAPIClient> serverClient;
    std::shared_ptr<AcceptingIngest> ingest = std::make_shared<AcceptingIngest>();
    // Must stay below `harness` and `ingest`, which it uses while being built. The factories keep
    // `this`, so the fixture has to stay where it was made.
    std::unique_ptr<WorkspaceStore> store = harness.makeStore([this](WorkspaceStore::Configuration& configuration) {
        configuration.sharedAPIClientFactory = [this](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
            serverClient = std::make_shared<FakeSharedWorkspaceAPIClient>(url);
            return serverClient;
        };
        // Hands out the same ingest for whatever address is asked for, so `received` goes on
        // growing even if the store asks for a client again.
        configuration.worldModelIngestionClientFactory = [this](const std::string& url) {
            ingest->baseURLs.push_back(url);
            return ingest;
        };
    });

    WorldModelExportStore& exports() { return store->worldModelExport(); }
    std::filesystem::path stateFile() const {
        return harness.accountFolder("ann@example.com") / std::string(WorldModelExportStateStore::fileName);
    }
};

TEST(WorldModelExportStore, ALoadSetsUpTheAccountsExportAndTheSwitchIsKeptInItsFile) {
    Fixture f;
    f.harness.load(*f.store, "Ann@Example.com");
    ASSERT_NE(f.exports().coordinator(), nullptr);
    // One entry means that loading asked for a single client, before the export was switched on.
    EXPECT_EQ(f.ingest->baseURLs, (std::vector<std::string>{"https://api.example.com"}));
    EXPECT_FALSE(f.exports().isEnabled());
    EXPECT_FALSE(f.exports().status().has_value());

    // Changes while the export is off send nothing.
    ASSERT_TRUE(f.store->editing().createWorkItem("Quiet", "", WorkStatus::backlog, ""));
    f.harness.queue.runUntilIdle();
    EXPECT_TRUE(f.ingest->received.empty());

    f.exports().setEnabled(true, AccountStoreHarness::session("ann@example.com"), "https://api.example.com");
    f.harness.queue.runUntilIdle();
    EXPECT_TRUE(f.exports().isEnabled());
    // Loads through a new state store, so this checks the file and not what the export holds in
    // memory.
    EXPECT_TRUE(WorldModelExportStateStore{f.stateFile()}.load().isEnabled);
    // The "Start Here" introduction project is never exported.
    EXPECT_TRUE(f.ingest->received.empty());
    EXPECT_EQ(f.exports().status(), "Export enabled");
}

TEST(WorldModelExportStore, ALocalProjectsChangesGoOutUnderTheAccountsTenant) {
    Fixture f;
    f.harness.load(*f.store, "Ann@Example.com");
    f.exports().setEnabled(true, AccountStoreHarness::session("Ann@Example.com"), "https://api.example.com");
    const auto project = f.store->projects().createProject("Mine", false);
    ASSERT_TRUE(project.has_value());
    // Lets the runs set off by the new project finish first, so that the task's event comes last
    // in `received`.
    f.harness.queue.runUntilIdle();
    ASSERT_TRUE(f.store->editing().createWorkItem("Secret title", "", WorkStatus::backlog, ""));
    f.harness.queue.runUntilIdle();
    const auto& status = f.exports().status();
    ASSERT_TRUE(status.has_value());
    ASSERT_FALSE(f.ingest->received.empty()) << *status;
    const WorldModelEnvelope& last = f.ingest->received.back();
    EXPECT_EQ(last.eventType, "task.created");
    EXPECT_EQ(last.tenantID, "ann@example.com");
    EXPECT_EQ(last.payload.at("project_id"), WorldModelJSONValue::string(project->rawValue));
    EXPECT_TRUE(status->starts_with("Last exported ")) << *status;
    // The next change sends only itself.
    const auto before = f.ingest->received.size();
    ASSERT_TRUE(f.store->editing().createWorkItem("Another", "", WorkStatus::complete, ""));
    f.harness.queue.runUntilIdle();
    EXPECT_EQ(f.ingest->received.size(), before + 1);
}

TEST(WorldModelExportStore, ASharedProjectIsLeftToTheServer) {
    Fixture f;
    f.harness.load(*f.store, "Ann@Example.com");
    // The project's events are made while the export is off, so they are all still to go.
    ASSERT_TRUE(f.store->projects().createProject("Team launch", false).has_value());
    ASSERT_TRUE(f.store->editing().createWorkItem("Shared secret", "", WorkStatus::backlog, ""));
    f.harness.queue.runUntilIdle();
    // Binds the active project to a shared one after its events were made, so the rule is applied
    // when a run sends, not when an event is recorded.
    f.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
        f.store->activeProjectID(), *UUID::parse("11111111-2222-3333-4444-555555555555"),
        *UUID::parse("66666666-7777-8888-9999-AAAAAAAAAAAA"), "Team", "Launch", SharedWorkspaceRole::member, 0,
        ProjectBoardMode::personal)});

    // Neither switching on nor "Export Now" sends the shared project's events.
    f.exports().setEnabled(true, AccountStoreHarness::session("Ann@Example.com"), "https://api.example.com");
    f.harness.queue.runUntilIdle();
    // Held in a local because the task has to outlive the pumping below, which may still resume
    // it.
    auto exportNow = f.exports().exportIfEnabled(AccountStoreHarness::session("Ann@Example.com"));
    exportNow.start([] {});
    f.harness.queue.runUntilIdle();
    EXPECT_TRUE(f.ingest->received.empty());
    // The held-back events are explained by a sentence of their own instead of passing for a
    // finished export.
    EXPECT_EQ(f.exports().status(), WorldModelExportStore::sharedProjectSentence);
}

// "Export Now" answers the press: the time of the export it made, or that the open project
// had nothing waiting; the runs that follow each change stay as they were.
TEST(WorldModelExportStore, ExportNowSaysWhatItDid) {
    Fixture f;
    f.harness.load(*f.store, "Ann@Example.com");
    ASSERT_TRUE(f.store->projects().createProject("Mine", false).has_value());
    ASSERT_TRUE(f.store->editing().createWorkItem("Waiting", "", WorkStatus::backlog, ""));
    f.harness.queue.runUntilIdle();
    // Switched on with no session to hand: the change made while off is still waiting.
    f.exports().setEnabled(true, std::nullopt, "https://api.example.com");
    f.harness.queue.runUntilIdle();
    // Makes sure the work item is still unsent, or the first press below would prove nothing.
    ASSERT_TRUE(f.ingest->received.empty());
    // Starts one press, runs it to its end and gives back the status it left. "(none)" stands in
    // for a missing status, so a failed check prints something readable.
    const auto press = [&f] {
        f.store->tasks().start(f.exports().exportNow(AccountStoreHarness::session("Ann@Example.com")));
        f.harness.queue.runUntilIdle();
        return f.exports().status().value_or("(none)");
    };

    const std::string sent = press();
    EXPECT_FALSE(f.ingest->received.empty());
    EXPECT_TRUE(sent.starts_with(WorldModelExportStore::lastExportedPrefix)) << sent;

    const auto before = f.ingest->received.size();
    // A second press finds nothing waiting: it changes the sentence but sends no envelope, as the
    // count below confirms.
    EXPECT_EQ(press(), WorldModelExportStore::nothingNewSentence);
    EXPECT_EQ(f.ingest->received.size(), before);

    // The run after the next change tells the time again, and a run nobody pressed for
    // never says there was nothing new.
    ASSERT_TRUE(f.store->editing().createWorkItem("Another", "", WorkStatus::backlog, ""));
    f.harness.queue.runUntilIdle();
    ASSERT_TRUE(f.exports().status());
    EXPECT_TRUE(f.exports().status()->starts_with(WorldModelExportStore::lastExportedPrefix)) << *f.exports().status();
    // Nothing is waiting here either, as at the second press, but exportIfEnabled leaves the last
    // export time in place where exportNow would replace it.
    f.store->tasks().start(f.exports().exportIfEnabled(AccountStoreHarness::session("Ann@Example.com")));
    f.harness.queue.runUntilIdle();
    EXPECT_TRUE(f.exports().status()->starts_with(WorldModelExportStore::lastExportedPrefix)) << *f.exports().status();
}

}  // namespace world_model_export_store_tests
}  // namespace dovede
