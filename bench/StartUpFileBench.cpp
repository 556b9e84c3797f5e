// What reading each file read at start costs in memory, at the file's byte bound: the
// resident high-water mark above what the process held before, beside the file's size.
// Two shapes per file: all short elements (a padding array of zeros, refused before it is
// parsed), and the costliest file a reader still parses (its element bound spent on empty
// objects, the rest of the bytes one long string). Goal: at most three times the file's
// size plus a few tens of MiB.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProcessMemory.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::start_up_file_bench {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    std::uint64_t bound;
    // The most elements the reader parses; 0 when only its byte bound bounds them.
    std::size_t elements;
    // The document's members before the padding, without the closing brace.
    std::string head;
    std::function<void(const fs::path&)> read;
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all = {
        {"projects.json", JSONWorkspaceProjectCatalogStore::maximumFileBytes, JSONWorkspaceProjectCatalogStore::maximumElements,
         R"({"catalog":{"activeProjectID":"p","projects":[]},"schemaVersion":1)",
         [](const fs::path& path) { benchmark::DoNotOptimize(JSONWorkspaceProjectCatalogStore(path).loadCatalog()); }},
        {"world-model-export-state.json", WorldModelExportStateStore::maximumFileBytes,
         WorldModelExportStateStore::maximumElements, R"({"isEnabled":true,"pendingRetrySourceEventIDs":[])",
         [](const fs::path& path) { benchmark::DoNotOptimize(WorldModelExportStateStore{path}.load()); }},
        {"shared-workspaces.json", SharedWorkspaceCacheStore::maximumFileBytes, SharedWorkspaceCacheStore::maximumElements,
         R"({"bindings":[],"schemaVersion":2)",
         [](const fs::path& path) { benchmark::DoNotOptimize(SharedWorkspaceCacheStore(path).load()); }},
        {"kept-shared-edits.json", KeptSharedEditsStore::maximumFileBytes,
         KeptSharedEditsStore::maximumElements(KeptSharedEditsStore::maximumFileBytes),
         R"({"handBacks":[],"records":[],"schemaVersion":1)",
         [](const fs::path& path) {
             benchmark::DoNotOptimize(KeptSharedEditsStore(path, [] { return Instant::fromUnixSeconds(std::int64_t{0}); }).load());
         }},
        {"user-defaults.json", UserDefaultsFileStore::maximumFileBytes, UserDefaultsFileStore::maximumElements,
         R"({"key":"value")",
         [](const fs::path& path) { benchmark::DoNotOptimize(UserDefaultsFileStore(path).load()); }},
        {"pending-workspace-import.json", PendingWorkspaceImportStore::maximumFileBytes,
         PendingWorkspaceImportStore::maximumElements,
         R"({"attempt_id":"AAAAAAAA-0000-4000-8000-000000000001","client_import_id":"BBBBBBBB-0000-4000-8000-000000000002","contract_version":"dovede.pending-workspace-import.v1","destination_index":0,"destination_name":"Launch","normalized_content_digest":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","recorded_at":"2026-05-22T12:00:00Z","request_status":"submitting","source_fingerprint":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")",
         [](const fs::path& path) { benchmark::DoNotOptimize(PendingWorkspaceImportStore(path).load()); }},
    };
    return all;
}

// Exactly `bound` bytes: the head, then a padding member and the closing brace.
std::string shortElements(const Reader& reader) {
    std::string text = reader.head + R"(,"padding":[0)";
    while (text.size() + 4 <= reader.bound) text += ",0";
    text += std::string(reader.bound - 2 - text.size(), ' ') + "]}";
    return text;
}

// Exactly `bound` bytes: empty objects up to the element bound (each counts twice: itself
// and its comma) or the byte bound, the
// rest one string.
std::string costliestParsed(const Reader& reader) {
    const std::size_t objects = reader.elements == 0 ? reader.bound / 3 : reader.elements / 2 - 64;
    std::string text = reader.head + R"(,"padding":[{})";
    for (std::size_t n = 1; n < objects && text.size() + 64 < reader.bound; ++n) text += ",{}";
    text += R"(],"rest":")";
    text += std::string(reader.bound - 2 - text.size(), 'x') + "\"}";
    return text;
}

void measure(benchmark::State& state, const std::function<std::string(const Reader&)>& shape) {
    const Reader& reader = readers()[static_cast<std::size_t>(state.range(0))];
    const fs::path folder = fs::temp_directory_path() / ("dovede-start-up-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / reader.name;
    // The document without its padding read first: what any first read costs the process
    // once (the date library's data, the parser's tables) is not the file's.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << reader.head << "}";
    reader.read(path);
    // Measured before the read: a reader moves a file it refuses aside.
    double fileMiB = 0;
    {
        const std::string text = shape(reader);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        fileMiB = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    }
    double peak = 0;
    for (auto _ : state) {
        // What making the file left free but resident would otherwise be reused unseen.
        ::malloc_trim(0);
        const double before = bench::statusMiB("VmRSS");
        bench::resetPeak();
        reader.read(path);
        peak = bench::statusMiB("VmHWM") - before;
    }
    state.SetLabel(reader.name);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_above_MiB"] = peak;
    state.counters["peak_over_file"] = fileMiB > 0 ? peak / fileMiB : 0;
    fs::remove_all(folder);
}

void BM_StartUpFileOfShortElements(benchmark::State& state) { measure(state, shortElements); }
void BM_StartUpFileCostliestParsed(benchmark::State& state) { measure(state, costliestParsed); }

// The legacy account lookup over a folder holding one 64 MiB file of short elements that
// names the account once: read for its addresses, never built.
void BM_LegacyAccountLookup(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("dovede-legacy-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        std::string text = R"({"owner":"ada@example.com","padding":[0)";
        while (text.size() < (std::size_t{64} << 20)) text += ",0";
        text += "]}";
        std::ofstream(folder / "events.json", std::ios::binary | std::ios::trunc) << text;
    }
    double peak = 0;
    for (auto _ : state) {
        // What making the file left free but resident would otherwise be reused unseen.
        ::malloc_trim(0);
        const double before = bench::statusMiB("VmRSS");
        bench::resetPeak();
        benchmark::DoNotOptimize(WorkspaceAccountPaths::legacyDirectory(folder, "ada@example.com"));
        peak = bench::statusMiB("VmHWM") - before;
    }
    state.counters["file_MiB"] = 64;
    state.counters["peak_above_MiB"] = peak;
    fs::remove_all(folder);
}

BENCHMARK(BM_StartUpFileOfShortElements)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpFileCostliestParsed)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyAccountLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace dovede::start_up_file_bench
