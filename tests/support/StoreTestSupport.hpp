/*
 * Gives store tests a controllable runtime, small builders for model values and a recorder of
 * change notifications. A test builds a snapshot from the value helpers, hands it to the harness
 * to make a store, then drives the queue and scheduler that the store runs on. The times in the
 * values and in the catalog count from one fixed base instant, so they compare predictably. The
 * harness and a recorder are captured by address in callbacks, so both must stay in place while
 * those callbacks can run.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/assumptions/Assumption.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/CatalogFixtures.hpp"
#include "support/PersonFixture.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede::testing {

// The main thread of a store test: a manual queue, a virtual scheduler whose time is the
// store's clock, and background work run inline.
struct StoreHarness {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;

    // Every store made from one harness runs on the same queue, scheduler and executor, so
    // advancing time for one advances it for the others.
    WorkspaceStore::Runtime runtime() { return WorkspaceStore::Runtime{queue, scheduler, executor}; }

    // Counts up per kind ("command.1", "event.2", …), so that identifiers are predictable.
    std::shared_ptr<ScriptedIDGenerator> ids = std::make_shared<ScriptedIDGenerator>();

    // A configuration over the snapshot with the virtual clock, the counting identifiers
    // and a local project "project.test" in the catalog. Commands go through the store's
    // dispatcher over a history kept in memory, as they do for a project on disk.
    WorkspaceStore::Configuration configuration(WorkspaceSnapshot snapshot = {}) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = std::move(snapshot);
        configuration.clock = [this] { return scheduler.now(); };
        // The generator is shared, not made anew: a second configuration from this harness goes on
        // with the counts where the first left off.
        configuration.idGenerator = ids;
        configuration.projectCatalog = catalog(ProjectID("project.test"));
        return configuration;
    }

    std::unique_ptr<WorkspaceStore> make(WorkspaceStore::Configuration configuration) {
        return std::make_unique<WorkspaceStore>(runtime(), std::move(configuration));
    }
    // Takes the default configuration; a test that needs other settings changes the result of
    // `configuration` and passes it to the overload above.
    std::unique_ptr<WorkspaceStore> make(WorkspaceSnapshot snapshot = {}) { return make(configuration(std::move(snapshot))); }

    // The catalog's one project is also its active one, and its three times are the base instant
    // that `at(0)` gives.
    static WorkspaceProjectCatalog catalog(ProjectID active, std::optional<std::int64_t> introductionVersion = {}) {
        const Instant at = Instant::fromReferenceSeconds(801144000);
        WorkspaceProject project{active, "Test", at, at, at, std::nullopt, introductionVersion, std::nullopt};
        return WorkspaceProjectCatalog{{project}, active};
    }
};

// Counts from the fixed base, not from the reference date itself: `at(60)` is 801144060 reference
// seconds.
inline Instant at(double secondsAfterReference) {
    return Instant::fromReferenceSeconds(801144000).addingSeconds(secondsAfterReference);
}

// The title is built from the stored id because the argument has been moved from by then:
// `item("a")` is titled "Task a".
inline WorkItem item(std::string id, WorkStatus status = WorkStatus::backlog, double updated = 0,
                     std::vector<PersonID> affected = {}) {
    WorkItem made;
    made.id = WorkItemID(std::move(id));
    made.title = "Task " + made.id.rawValue;
    made.status = status;
    made.affectedPersonIDs = std::move(affected);
    made.updatedAt = at(updated);
    return made;
}

inline Blocker blocker(std::optional<PersonID> owner = std::nullopt, std::optional<Instant> waitingSince = std::nullopt,
                       std::string title = "Waiting") {
    Blocker made;
    made.kind = BlockerKind::dependency;
    made.reason = "Waiting on it";
    made.ownerID = std::move(owner);
    made.waitingSince = waitingSince;
    made.title = std::move(title);
    return made;
}

inline Assumption assumption(std::string id, double created, std::optional<PersonID> createdBy = std::nullopt,
                             std::vector<WorkItemID> linked = {}, std::vector<PersonID> affected = {}) {
    Assumption made;
    made.id = AssumptionID(std::move(id));
    made.title = "Assume " + made.id.rawValue;
    made.createdBy = std::move(createdBy);
    made.createdAt = at(created);
    made.linkedWorkItemIDs = std::move(linked);
    made.affectedPersonIDs = std::move(affected);
    made.state = AssumptionState::operating();
    return made;
}

// Collects parts by chained calls. Each part is filed under its identifier, so adding a second one
// with the same identifier replaces the first.
struct SnapshotBuilder {
    WorkspaceSnapshot snapshot;

    SnapshotBuilder& with(WorkItem workItem) {
        snapshot.workItems[workItem.id] = std::move(workItem);
        return *this;
    }
    SnapshotBuilder& with(Person added) {
        snapshot.people[added.id] = std::move(added);
        return *this;
    }
    SnapshotBuilder& with(Assumption added) {
        snapshot.assumptions[added.id] = std::move(added);
        return *this;
    }
    // Files the blocker under the item's id without looking for the item, so a test can also block
    // an item that the snapshot lacks.
    SnapshotBuilder& blocking(const std::string& itemID, Blocker added) {
        snapshot.blockers[WorkItemID(itemID)] = std::move(added);
        return *this;
    }
    // The key is the item that unblocks, so an item has one link at most and a later link from it
    // replaces the earlier.
    SnapshotBuilder& link(const std::string& unblocking, const std::string& blocked) {
        snapshot.unblockingLinks[WorkItemID(unblocking)] = WorkItemID(blocked);
        return *this;
    }
    SnapshotBuilder& agentWork(const std::string& itemID) {
        snapshot.agentWorkByItemID[WorkItemID(itemID)] = AgentWorkState{};
        return *this;
    }
    // Returns a copy, so the builder can be extended and built again.
    WorkspaceSnapshot build() const { return snapshot; }
};

// Records every notification of a store: the set of fields each one names, and the
// fields one after another.
struct FieldRecorder {
    std::vector<WorkspaceStore::FieldSet> notifications;
    std::vector<WorkspaceStore::Field> fields;
    // Declared last so that the lists exist before the subscription starts and outlive it when the
    // recorder is destroyed.
    WorkspaceStore::Subscription subscription;

    explicit FieldRecorder(WorkspaceStore& store)
        : subscription(store.subscribe([this](const WorkspaceStore::FieldSet& changed) {
              notifications.push_back(changed);
              for (auto field : changed.fields()) fields.push_back(field);
          })) {}

    // How many notifications named the field.
    std::size_t count(WorkspaceStore::Field field) const {
        // Counts notifications, not changes: a field named in two of three notifications gives 2.
        return static_cast<std::size_t>(std::count_if(notifications.begin(), notifications.end(),
                                                      [&](const auto& changed) { return changed.contains(field); }));
    }
};

}  // namespace dovede::testing
