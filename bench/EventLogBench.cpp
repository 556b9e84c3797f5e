// Loading and replaying a project's event log, and one local dispatch through the
// dispatcher as the store makes it (`WorkspaceDispatcher::apply`: validated against the
// snapshot, appended, then reduced into that snapshot in place), at 1k, 10k and 100k
// events. The logs are the scripted session fixture
// scaled with the event log scaler into a temporary folder outside the checkout.
//
// Goals: load + replay of 100k events under 1 s; one dispatch on a 10k-event project
// under 20 ms; the 100k log decoded within 3× of simdjson's parse of it. Numbers are recorded in bench/README.md.
//
// Run with --benchmark_filter to pick sizes; the 100k logs take a few seconds to make.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"

#include "CountingIDs.hpp"
#include "ScaledLogs.hpp"

namespace {

using namespace dovede;
namespace fs = std::filesystem;

using bench::ScaledLogs;

ScaledLogs& scaledLogs() {
    static ScaledLogs logs("event-log-bench");
    return logs;
}

struct FixedClock : WorkspaceClock {
    Instant now() const override { return Instant::fromReferenceSeconds(801144000); }
};

using bench::CountingIDs;

// What the store does when it opens a project: the dispatcher's `loadSnapshot`.
void BM_LoadAndReplay(benchmark::State& state) {
    const WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(scaledLogs().log(state.range(0))),
                                         std::make_shared<FixedClock>(), std::make_shared<CountingIDs>()};
    for (auto _ : state) {
        auto snapshot = dispatcher.loadSnapshot();
        if (!snapshot) {
            state.SkipWithError(snapshot.error().errorDescription().c_str());
            return;
        }
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["events"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadAndReplay)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Reading the log alone, file to events, against simdjson parsing the same file's text
// (already in memory, parsed into its tape, nothing decoded) in the same run: the
// decode's goal is within 3× of that parse at 100k. The nlohmann road is the reader
// before simdjson was used, and still the one for what simdjson leaves.
// The events are freed after the clock stops: what a load keeps lives on in the
// snapshot, and the parse it is set against frees nothing either. The `_and_free` form
// times the free too, as the figures before this split did.
void BM_DecodeLog(benchmark::State& state, WorkspaceEventLogReading::Parser parser, bool timeTheFree) {
    const auto& log = scaledLogs().log(state.range(0));
    for (auto _ : state) {
        std::optional envelope = WorkspaceEventLogReading::decodeCurrentFileWith(parser, log);
        if (!*envelope) {
            state.SkipWithError(envelope->error().c_str());
            return;
        }
        benchmark::DoNotOptimize(envelope);
        if (!timeTheFree) {
            state.PauseTiming();
        }
        envelope.reset();
        if (!timeTheFree) {
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(log)));
}
BENCHMARK_CAPTURE(BM_DecodeLog, simdjson, WorkspaceEventLogReading::Parser::simdjson, false)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeLog, simdjson_and_free, WorkspaceEventLogReading::Parser::simdjson, true)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeLog, nlohmann, WorkspaceEventLogReading::Parser::nlohmann, false)
    ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SimdjsonParseLog(benchmark::State& state) {
    const auto& log = scaledLogs().log(state.range(0));
    // The text is read once, untimed: the yardstick is the parse alone (reading the file
    // each time would mostly measure the faults of a fresh 55 MB buffer).
    simdjson::padded_string text;
    if (simdjson::padded_string::load(log.string()).get(text) != simdjson::SUCCESS) {
        state.SkipWithError("the log could not be read");
        return;
    }
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson could not parse the log");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(log)));
}
BENCHMARK(BM_SimdjsonParseLog)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same with the file read each time into a fresh padded buffer, as the decode reads it.
void BM_SimdjsonLoadLog(benchmark::State& state) {
    const auto& log = scaledLogs().log(state.range(0));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.load(log.string()).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson could not parse the log");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(log)));
}
BENCHMARK(BM_SimdjsonLoadLog)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The log file of one project to dispatch into: a copy of the scaled log, and the
// snapshot replayed from it.
struct Project {
    std::shared_ptr<JSONWorkspaceEventLog> log;
    WorkspaceSnapshot snapshot;
    WorkItemID task;
};

Project openProject(std::int64_t events) {
    const fs::path path = scaledLogs().folder() / ("project-" + std::to_string(events)) / "workspace-events.json";
    fs::create_directories(path.parent_path());
    fs::copy_file(scaledLogs().log(events), path, fs::copy_options::overwrite_existing);
    Project project{std::make_shared<JSONWorkspaceEventLog>(path), {}, {}};
    project.snapshot = WorkspaceReducer::replay(*project.log->loadEvents());
    for (const auto& [id, item] : project.snapshot.workItems) {
        if (!project.snapshot.agentWorkByItemID.contains(id)) project.task = id;
    }
    return project;
}

// One text edit of a task without agent work after another, each applied to the snapshot
// the previous one changed, as the store dispatches: the log continues the file it read
// in place, so only the new event is checked, encoded and written.
void BM_Dispatch(benchmark::State& state) {
    Project project = openProject(state.range(0));
    auto ids = std::make_shared<CountingIDs>();
    const WorkspaceDispatcher dispatcher{project.log, std::make_shared<FixedClock>(), ids};
    auto rename = [&] {
        return WorkspaceCommand::UpdateWorkItemText{ids->commandID(), project.task, "Renamed " + std::to_string(ids->next), ""};
    };
    auto first = dispatcher.apply(rename(), project.snapshot);
    if (!first || first->empty()) {
        state.SkipWithError("the first dispatch failed");
        return;
    }
    for (auto _ : state) {
        auto events = dispatcher.apply(rename(), project.snapshot);
        if (!events || events->empty()) {
            state.SkipWithError(events ? "no change" : events.error().errorDescription().c_str());
            return;
        }
    }
}
BENCHMARK(BM_Dispatch)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first dispatch through a log that did not read the file: it cannot continue a file
// it does not know, so the whole history is written. The snapshot is copied untimed.
void BM_FirstDispatch(benchmark::State& state) {
    Project project = openProject(state.range(0));
    auto ids = std::make_shared<CountingIDs>();
    for (auto _ : state) {
        state.PauseTiming();
        WorkspaceSnapshot snapshot = project.snapshot;
        const WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(project.log->url()),
                                             std::make_shared<FixedClock>(), ids};
        state.ResumeTiming();
        auto events = dispatcher.apply(
            WorkspaceCommand::UpdateWorkItemText{ids->commandID(), project.task, "Renamed", ""}, snapshot);
        if (!events || events->empty()) {
            state.SkipWithError(events ? "no change" : events.error().errorDescription().c_str());
            return;
        }
        state.PauseTiming();
        snapshot = WorkspaceSnapshot{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDispatch)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first dispatch after the store opened the project through the dispatcher's own log
// (the load itself is not timed): only the new event is checked, encoded and written.
void BM_FirstDispatchAfterOpening(benchmark::State& state) {
    Project project = openProject(state.range(0));
    auto ids = std::make_shared<CountingIDs>();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(project.log->url()),
                                                 std::make_shared<FixedClock>(), ids};
            auto opened = dispatcher.loadSnapshot();
            if (!opened) {
                state.SkipWithError(opened.error().errorDescription().c_str());
                return;
            }
            state.ResumeTiming();
            auto events = dispatcher.apply(
                WorkspaceCommand::UpdateWorkItemText{ids->commandID(), project.task, "Renamed", ""}, *opened);
            state.PauseTiming();
            if (!events || events->empty()) {
                state.SkipWithError(events ? "no change" : events.error().errorDescription().c_str());
                return;
            }
            benchmark::DoNotOptimize(events);
        }  // what the opening made is released untimed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDispatchAfterOpening)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The disk's share of one append: the atomic replacement of a file of that size, flushed
// to disk.
void BM_AtomicReplaceOnly(benchmark::State& state) {
    Project project = openProject(state.range(0));
    const std::string text = JSONWorkspaceEventLog::fileText(project.snapshot.eventHistory);
    for (auto _ : state) {
        auto written = PlatformAtomicReplace::write(text, project.log->url());
        if (!written) {
            state.SkipWithError(written.error().description.c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_AtomicReplaceOnly)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
