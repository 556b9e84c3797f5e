// The feature stores' list and the kernel's moments that run over it: each feature's
// chores run once per operation, whichever road changed the board.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "support/SharedSyncClientFixture.hpp"

namespace dovede::testing {
namespace feature_store_assembly_tests {

// A feature store of no feature: it counts the kernel's moments it is told of.
struct CountingFeature final : FeatureStore {
    // Counters start at zero and go up by one per call, so a test reads how often a moment ran and
    // not merely whether it did.
    int accountResets = 0;
    int projectSwitches = 0;
    int boardsInstalled = 0;
    int snapshotChanges = 0;

    // The probe claims no field, so adding it to a store cannot make a field look owned twice.
    WorkspaceStoreFieldSet ownFields() const override { return {}; }
    void onAccountReset() override { ++accountResets; }
    void onProjectSwitch() override { ++projectSwitches; }
    void onBoardInstalled() override { ++boardsInstalled; }
    void afterSnapshotChange() override { ++snapshotChanges; }
};

// Returns a change to a configuration, not a configuration, because the two roads apply it
// differently: the local road calls it on its own configuration, while the shared fixture takes
// the function and builds its own store. The lambda copies the shared pointer, so the probe lives
// at least as long as the function does.
std::function<void(WorkspaceStore::Configuration&)> adding(const std::shared_ptr<CountingFeature>& probe) {
    return [probe](WorkspaceStore::Configuration& configuration) { configuration.extraFeatureStores.push_back(probe); };
}

// Compares the stores by address, so it shows that the list holds the very objects the accessors
// return and not merely objects of the right types.
TEST(FeatureStoreAssemblyTest, ListsEveryFeatureStoreOnceAndNoFieldTwice) {
    StoreHarness harness;
    auto store = harness.make();
    const std::vector<FeatureStore*>& listed = store->featureStores();
    // A feature store added to the workspace has to be added here too, or the comparison below
    // fails with one address more than expected.
    const std::set<const FeatureStore*> expected = {
        &store->access(),      &store->sharedBoard(), &store->people(),      &store->attachments(),
        &store->board(),       &store->sync(),        &store->teams(),       &store->headsUp(),
        &store->selection(),   &store->agents(),      &store->assumptions(), &store->deletion(),
        &store->editing(),     &store->introduction(), &store->projects(),   &store->sharing(),
        &store->connections(), &store->momentum(), &store->imports(), &store->worldModelExport(),
        &store->timeAway()};
    // Turning the list into a set drops repeats, so this line alone finds missing and foreign
    // stores but no duplicates. With the 21 stores expected here and one of them listed twice, the
    // set would still hold 21 and match; the size check after it would see 22.
    EXPECT_EQ(std::set<const FeatureStore*>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size()) << "a store is listed twice";

    // A field belongs to one store: two stores writing it would each think it their own.
    WorkspaceStoreFieldSet owned;
    for (const FeatureStore* feature : listed) {
        for (const auto field : feature->ownFields().fields()) {
            // The check has to come before the insert, since afterwards the set would contain the
            // field in any case. The field is printed as its number.
            EXPECT_FALSE(owned.contains(field)) << "field " << static_cast<int>(field) << " is owned twice";
            owned.insert(field);
        }
    }
}

// The expected number of calls for one row. A row names just the moments it expects and the rest
// stay zero, so an unexpected moment fails the row as surely as a missing one; a row of {} expects
// none of the three.
struct Counts {
    int accountResets = 0;
    int projectSwitches = 0;
    int snapshotChanges = 0;
};

WorkspaceCommand createCommand(const std::string& id) {
    return WorkspaceCommand::CreateWorkItem{WorkspaceCommandID(id), "New", "", WorkStatus::backlog, ""};
}

// Each operation, on a store with a counting feature added: the local project of the
// harness, or a shared one whose batches come through the real sync client.
TEST(FeatureStoreAssemblyTest, EachMomentRunsOncePerOperationOnEitherRoad) {
    enum class Road : std::uint8_t { local, shared };
    struct Row {
        const char* name;
        Road road;
        // The fixture pointer is null on the local road, so the local rows leave it unnamed and
        // work through the store alone.
        std::function<void(WorkspaceStore&, SharedSyncClientFixture*)> operation;
        Counts expected;
    };
    const std::vector<Row> rows = {
        {"local dispatch that adds a task", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) { store.dispatch(createCommand("command.create")); },
         {.snapshotChanges = 1}},
        {"local card drop that moves and selects", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) {
             // One drop changes the task's lane and the selection, yet the chores after a snapshot
             // change are expected once, not once for each of the two effects.
             store.selection().dropItem(WorkItemID("work.a"), WorkLane::inProgress);
         },
         {.snapshotChanges = 1}},
        {"local move to the lane the task is in", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) { store.editing().moveItem(WorkItemID("work.a"), WorkLane::backlog); },
         {}},
        {"shared apply of a batch of three tasks", Road::shared,
         [](WorkspaceStore&, SharedSyncClientFixture* f) {
             // The envelopes of three commands are gathered first and applied in a single call, so
             // the row expects one snapshot change and not three.
             std::vector<SharedWorkspaceEventEnvelope> batch;
             for (const char* title : {"One", "Two", "Three"}) {
                 for (auto& envelope : f->server->recordCommand(f->create(title), teammateUser)) batch.push_back(envelope);
             }
             // The latest sequence is read after the recording loop, so it takes in all three
             // commands. A failing ASSERT inside this lambda leaves the lambda only; the checks of
             // the row still run afterwards.
             ASSERT_TRUE(*f->run(f->client->applyEvents(std::move(batch), f->server->latestSequence(), f->binding())));
         },
         {.snapshotChanges = 1}},
        {"account reset", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) { servicesOf(store).account.forgetPreviousAccountState(); },
         {.accountResets = 1}},
        {"switch of the active project", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) { store.setActiveProjectID(ProjectID("project.other")); },
         {.projectSwitches = 1}},
        {"the active project written again", Road::local,
         [](WorkspaceStore& store, SharedSyncClientFixture*) { store.setActiveProjectID(ProjectID("project.test")); }, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Shared, because the configuration keeps a copy of the pointer while the test goes on
        // reading the counters through its own.
        auto probe = std::make_shared<CountingFeature>();
        StoreHarness harness;
        std::unique_ptr<WorkspaceStore> local;
        std::unique_ptr<SharedSyncClientFixture> shared;
        if (row.road == Road::local) {
            // The probe has to be in the configuration before the store is made from it. The board
            // holds work.a, which the move and drop rows name.
            auto configuration = harness.configuration(SnapshotBuilder().with(item("work.a")).snapshot);
            adding(probe)(configuration);
            local = harness.make(std::move(configuration));
        } else {
            shared = std::make_unique<SharedSyncClientFixture>(ProjectBoardMode::personal, 0, adding(probe));
        }
        // Exactly one of the two owners is set for a row. The counters are cleared after the store
        // is built and before the operation runs, so moments that run during construction are not
        // counted against the row.
        WorkspaceStore& store = local ? *local : *shared->store;
        *probe = CountingFeature{};
        row.operation(store, shared.get());
        // Without this check, a row that expects no calls could pass because its operation was
        // refused with an error.
        EXPECT_EQ(store.lastError(), std::nullopt);
        EXPECT_EQ(probe->accountResets, row.expected.accountResets);
        EXPECT_EQ(probe->projectSwitches, row.expected.projectSwitches);
        EXPECT_EQ(probe->snapshotChanges, row.expected.snapshotChanges);
    }
}

}  // namespace feature_store_assembly_tests
}  // namespace dovede::testing
