// What the start does with the kept shared edits: reads "kept-shared-edits.json" whole
// (`KeptSharedEditsStore::load`) and writes it back (`save`, which reads the file on disk
// first to keep one it would not read). The file is as the application writes it, of
// typed writes owed to the server (comments of a couple of hundred characters) and
// hand-backs of decisions (a sentence and the decision's note), up to a size in MiB.
// Goal: within three times the file's size, in time linear in it.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/sharededits/KeptSharedEditsJson.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::kept_shared_edits_load_bench {

namespace fs = std::filesystem;

std::string words(std::size_t index) {
    std::string text = "Counted them again this morning (" + std::to_string(index) + "): ";
    while (text.size() < 200) text += "forty boxes by the door, ";
    return text;
}

// Owed comments and hand-backs, half of the bytes each, until the text holds `bytes`.
std::string keptFile(std::size_t bytes) {
    KeptSharedEdits content;
    const ProjectID project("project.poster");
    std::string text;
    std::size_t batch = 1024;
    for (std::size_t index = 0;; ++index) {
        const std::string id = std::to_string(index);
        const AssumptionID assumption("assumption." + std::to_string(index % 97));
        content.owedWrites.push_back(OwedSharedWrite{
            WorkspaceCommand(WorkspaceCommand::CommentOnAssumption{WorkspaceCommandID("command.owed." + id), assumption,
                                                                   PersonID("person.bob"), words(index)}),
            project});
        SharedEditHandBack handBack;
        handBack.id = static_cast<std::int64_t>(index);
        handBack.itemID = WorkItemID("work." + id);
        handBack.message = "Someone else changed this before your note reached the server, so it was not saved.";
        handBack.projectID = project;
        handBack.command = WorkspaceCommand(WorkspaceCommand::ResolveAssumption{
            WorkspaceCommandID("command.back." + id), assumption, PersonID("person.bob"),
            AssumptionResolutionOutcome::kept, words(index)});
        content.handBacks.push_back(std::move(handBack));
        if ((index + 1) % batch != 0) continue;
        text = json::serialize(json::encode(content), {.pretty = false, .escapeSlashes = true});
        if (text.size() >= bytes) break;
        // Closer steps near the size asked for.
        const std::size_t perItem = text.size() / (index + 1);
        batch = std::max<std::size_t>(16, (bytes - text.size()) / perItem / 2);
    }
    while (text.size() > bytes && !content.owedWrites.empty()) {
        content.owedWrites.pop_back();
        content.handBacks.pop_back();
        text = json::serialize(json::encode(content), {.pretty = false, .escapeSlashes = true});
    }
    return text;
}

void BM_KeptSharedEditsAtStart(benchmark::State& state) {
    const std::size_t mib = static_cast<std::size_t>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("dovede-kept-edits-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "kept-shared-edits.json";
    const KeptSharedEditsStore store(path, [] { return Instant::fromUnixSeconds(std::int64_t{0}); });
    // A first small read: what any first read costs the process once is not the file's.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << R"({"handBacks":[],"records":[],"schemaVersion":1})";
    benchmark::DoNotOptimize(store.load());
    double fileMiB = 0;
    std::size_t items = 0;
    {
        const std::string text = keptFile(mib << 20);
        fileMiB = static_cast<double>(text.size()) / (1024.0 * 1024.0);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    double peak = 0;
    double loadPeak = 0;
    double loadSeconds = 0;
    for (auto _ : state) {
        // What making the file left free but resident would otherwise be reused unseen.
        ::malloc_trim(0);
        const double before = bench::statusMiB("VmRSS");
        bench::resetPeak();
        const auto started = std::chrono::steady_clock::now();
        auto kept = store.load();
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!kept) {
            state.SkipWithError("the kept file did not read");
            break;
        }
        loadPeak = bench::statusMiB("VmHWM") - before;
        items = kept->owedWrites.size() + kept->handBacks.size();
        if (!store.save(*kept)) {
            state.SkipWithError("the kept file was not written back");
            break;
        }
        peak = bench::statusMiB("VmHWM") - before;
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["items"] = static_cast<double>(items);
    state.counters["load_s"] = loadSeconds;
    state.counters["load_peak_over_file"] = fileMiB > 0 ? loadPeak / fileMiB : 0;
    state.counters["peak_above_MiB"] = peak;
    state.counters["peak_over_file"] = fileMiB > 0 ? peak / fileMiB : 0;
    fs::remove_all(folder);
}

BENCHMARK(BM_KeptSharedEditsAtStart)
    ->Arg(bench::sized(16, 1))
    ->Arg(bench::sized(64, 1))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace dovede::kept_shared_edits_load_bench
