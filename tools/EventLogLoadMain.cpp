// Opens a project's event log as the application does and exits: the log read and replayed
// through the dispatcher that writes it, handed to a store, then EDITS text edits (none by
// default) through the store's own dispatch, which append to the log. Timed from outside
// as a whole process (farm-bench, /usr/bin/time -v) for the cost of a fresh start and its
// peak memory; it also prints its own split of the time and its peak resident size.
//
//   dovede-event-log-load LOG [EDITS]
//
// The edits change the log: give it a copy. Like the application, it first takes the lock
// of the data folder the log lies in (the log's folder, or "<data>" for a log in
// "<data>/projects/<id>/"), and refuses to run while another window or program holds it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/files/DataFolderLock.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace {

using namespace dovede;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's peak resident size as the kernel counts it ("VmHWM"), in MiB.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The data folder a project's log belongs to, as the application lays it out.
std::filesystem::path dataFolderOf(const std::filesystem::path& log) {
    const auto folder = std::filesystem::absolute(log).parent_path();
    if (folder.parent_path().filename() == "projects") return folder.parent_path().parent_path();
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: dovede-event-log-load LOG [EDITS]\n";
        return 2;
    }
    const std::filesystem::path log = argv[1];
    const int edits = argc == 3 ? std::stoi(argv[2]) : 0;

    auto lock = DataFolderLock::acquire(dataFolderOf(log));
    if (!lock) {
        std::cerr << lock.error().description << "\n";
        return 1;
    }

    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    auto ids = std::make_shared<UUIDWorkspaceIDGenerator>();

    const auto loadStart = Clock::now();
    WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(log), std::make_shared<SystemWorkspaceClock>(),
                                   ids};
    auto snapshot = dispatcher.loadSnapshot();
    if (!snapshot) {
        std::cerr << snapshot.error().errorDescription() << "\n";
        return 1;
    }
    const double loadMilliseconds = millisecondsSince(loadStart);
    const double loadPeakMiB = peakMiB();
    const std::size_t events = snapshot->eventHistory.size();

    WorkspaceStore::Configuration configuration;
    configuration.snapshot = std::move(*snapshot);
    configuration.dispatcher = std::move(dispatcher);
    configuration.idGenerator = ids;
    const Instant at = Instant::fromReferenceSeconds(801144000);
    const ProjectID project("project.load");
    configuration.projectCatalog = WorkspaceProjectCatalog{
        {WorkspaceProject{project, "Load", at, at, at, std::nullopt, std::nullopt, std::nullopt}}, project};
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));

    // The last by identifier of the tasks no agent works on, the same one in every run.
    WorkItemID task;
    for (const auto& [id, item] : store.snapshot().workItems) {
        if (!store.snapshot().agentWorkByItemID.contains(id) && task < id) task = id;
    }
    std::vector<double> editMilliseconds;
    for (int i = 0; i < edits; ++i) {
        const auto start = Clock::now();
        store.dispatch(WorkspaceCommand::UpdateWorkItemText{ids->commandID(), task, "Renamed " + std::to_string(i), ""});
        editMilliseconds.push_back(millisecondsSince(start));
        if (store.lastError()) {
            std::cerr << *store.lastError() << "\n";
            return 1;
        }
    }

    std::printf("events %zu load_ms %.1f load_peak_mib %.1f", events, loadMilliseconds, loadPeakMiB);
    if (!editMilliseconds.empty()) {
        std::printf(" first_edit_ms %.2f", editMilliseconds.front());
        std::vector<double> later(editMilliseconds.begin() + 1, editMilliseconds.end());
        if (!later.empty()) {
            std::nth_element(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2), later.end());
            std::printf(" edit_median_ms %.2f", later[later.size() / 2]);
        }
    }
    std::printf(" peak_mib %.1f\n", peakMiB());
    return 0;
}
