#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/models/people/Person.hpp"
#include "core/models/worldmodel/WorldModelExportState.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class WorldModelIngestionClienting;
struct WorkspaceEvent;

// Runs the world-model export of one account: picks the events still to go, maps them,
// posts them at most 500 to a request, and moves the cursor and the retry list by the
// ingest's verdicts (WorldModelExportPlanning), saving the state after every change.
//
// Runs are single-flight: a run asked for while one is in flight replaces the waiting
// request, which starts, with the history as it is then, once the first run's answers are
// applied. So no late answer can undo what a newer one recorded. Main thread only.
class WorldModelExportCoordinator {
public:
    using HistorySource = std::function<std::span<const WorkspaceEvent>()>;
    using Clock = std::function<Instant()>;

    // What one run exports under; the history is read when the run starts.
    struct Request {
        std::string accessToken;
        std::string accountEmail;
        std::optional<Person> currentPerson;
        std::string tenantID;
        std::optional<std::string> projectID;
        HistorySource history;
    };

    // Reads the state file once, now.
    WorldModelExportCoordinator(std::shared_ptr<WorldModelIngestionClienting> client,
                                WorldModelExportStateStore stateStore, Clock clock);
    WorldModelExportCoordinator(const WorldModelExportCoordinator&) = delete;
    WorldModelExportCoordinator& operator=(const WorldModelExportCoordinator&) = delete;

    const WorldModelExportState& state() const { return state_; }
    const WorldModelExportStateStore& stateStore() const { return stateStore_; }
    bool isRunning() const { return running_; }

    // Heard after every change of the state.
    void setStateObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    // Keeps the switch (and clears the error).
    void setEnabled(bool enabled);

    // One run when the switch is on; nothing at all when it is off. While a run is in
    // flight the request waits (a newer one replaces it) and this call ends at once. Ends
    // with how many events this call's own run had to send; none when it did not run.
    Task<std::optional<std::size_t>> exportIfEnabled(Request request);

private:
    // How many events the run had to send.
    Task<std::size_t> runOnce(const Request& request);
    void change(WorldModelExportState state);

    std::shared_ptr<WorldModelIngestionClienting> client_;
    WorldModelExportStateStore stateStore_;
    Clock clock_;
    WorldModelExportState state_;
    std::function<void()> observer_;
    bool running_ = false;
    std::optional<Request> waiting_;
};

}  // namespace dovede
