// What each reader of a data-folder file costs in memory for a valid file holding one huge
// field: the resident high-water mark above what the process held before the read, beside
// the file's size. The file is read through the readers' own entry points (the ones the
// fuzzers drive: the start's own load, for the event log its replay too). The field is 64
// MiB, or fills the file to its reader's byte bound where the bound is smaller. Also the
// conversion of a large version 1 event log; each reader with one number as long as its
// file holds; and, at a few sizes up to the readers' bounds, a shared event cache of many
// ordinary events, an event log of one long event, and the settings and the pending import
// made of many small values. Goal: at most three times the file, in time linear in it.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "ProcessMemory.hpp"
#include "ReaderEntryPoints.hpp"
#include "SharedCacheHistory.hpp"
#include "SmokeRun.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStateStore.hpp"
#include "core/support/files/LargeBlocks.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/types/JsonNesting.hpp"

// Named after the file: the benchmarks' smoke program compiles it in a batch with others.
namespace start_up_reader_field_bench {
namespace {

using namespace dovede;
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The huge field's size; the smoke step's is small.
std::size_t hugeField() { return static_cast<std::size_t>(bench::sized(std::int64_t{64} << 20, 4096)); }

fs::path scratchFolder(const char* name) {
    return fs::temp_directory_path() / ("dovede-" + std::string(name) + "-" + std::to_string(::getpid()));
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document of `seed` with the string at `pointer` as long as fits: the file at `bound`
// bytes, or the field at the huge field's size where the bound allows more.
std::string withHugeString(Json seed, const char* pointer, std::uint64_t bound) {
    const std::string empty = seed.dump();
    const std::size_t room = bound > empty.size() ? static_cast<std::size_t>(bound - empty.size()) : 0;
    seed[Json::json_pointer(pointer)] = std::string(std::min(room, hugeField()), 'x');
    return seed.dump();
}

WorkspaceEvent createdWithSummary(std::string summary) {
    WorkItem item;
    item.id = WorkItemID("work.1");
    item.title = "Print the flyers";
    item.summary = std::move(summary);
    item.updatedAt = Instant::fromUnixSeconds(std::int64_t{1'780'000'000});
    return WorkspaceEvent::WorkItemCreated{WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"),
                                           item.updatedAt, item};
}

// A current event log as its writer lays it out: one task whose summary is the huge field.
std::string eventLog() { return JSONWorkspaceEventLog::fileText({createdWithSummary(std::string(hugeField(), 'x'))}); }

// A shared project's event cache as its store writes it: one envelope of that task.
std::string sharedEventCache() {
    const fs::path folder = scratchFolder("cache-text");
    fs::create_directories(folder);
    const UUID workspace = *UUID::parse("00000000-0000-4000-8000-00000000000a");
    const UUID project = *UUID::parse("00000000-0000-4000-8000-00000000000b");
    const UUID user = *UUID::parse("00000000-0000-4000-8000-0000000000aa");
    WorkspaceEvent payload = createdWithSummary(std::string(hugeField(), 'x'));
    const auto at = payload.occurredAt();
    const auto id = payload.id();
    const auto command = payload.commandID();
    SharedWorkspaceEventEnvelope envelope(1, 1, id, command, workspace, project, user, "WorkItemCreated", at,
                                          std::move(payload));
    const SharedProjectEventCacheStore store(folder / "shared-events-cache.json");
    (void)store.save(SharedProjectEventCacheEnvelope::made(1, {std::move(envelope)}));
    std::string text = fileText(store.url());
    fs::remove_all(folder);
    return text;
}

// A version 1 event log: a loaded workspace, then a created task whose summary is the huge field.
std::string version1Log(std::size_t summaryBytes) {
    Json item{{"id", "work.2"}, {"status", "backlog"}, {"summary", std::string(summaryBytes, 'x')},
              {"title", "Book the venue"}, {"updatedAt", "2026-05-01T09:00:00Z"},
              {"blocker", {{"kind", "decision"}, {"reason", "Budget call"}, {"snippet", ""}, {"title", ""}}}};
    Json loaded{{"at", "2026-05-01T09:00:00Z"}, {"commandID", "command.load"}, {"id", "event.1"},
                {"meetings", Json::array()}, {"people", Json::array()}, {"workItems", Json::array()}};
    Json created{{"at", "2026-05-03T11:00:00Z"}, {"commandID", "command.create"}, {"id", "event.2"}, {"item", item}};
    return Json{{"events", {{{"workspaceLoaded", loaded}}, {{"workItemCreated", created}}}}, {"schemaVersion", 1}}.dump();
}

// A version 1 event log of many ordinary events, each task with a blocker: what a long
// history converts.
std::string version1History(std::size_t tasks) {
    std::string text = R"({"events":[{"workspaceLoaded":{"at":"2026-05-01T09:00:00Z","commandID":"command.load","id":"event.0","meetings":[],"people":[],"workItems":[]}})";
    for (std::size_t n = 1; n <= tasks; ++n) {
        const std::string id = std::to_string(n);
        text += R"(,{"workItemCreated":{"at":"2026-05-03T11:00:00Z","commandID":"command.)" + id + R"(","id":"event.)" +
                id + R"(","item":{"blocker":{"kind":"review","reason":"Proof not signed off","snippet":"Proof pending","title":""},"id":"work.)" +
                id + R"(","status":"waiting","summary":"Five hundred copies for the fair, folded","title":"Print the flyers )" + id +
                R"(","updatedAt":"2026-05-03T11:00:00Z"}}})";
        text += R"(,{"itemMoved":{"at":"2026-05-04T10:00:00Z","commandID":"command.move.)" + id + R"(","id":"event.move.)" +
                id + R"(","itemID":"work.)" + id + R"(","status":"inMotion"}})";
    }
    return text + R"(],"schemaVersion":1})";
}

struct Shape {
    const char* reader;
    const char* label;
    std::string (*make)();
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"event-log", "event log, a task's summary", eventLog},
        {"event-log", "version 1 event log, a task's summary", [] { return version1Log(hugeField()); }},
        {"shared-project-event-cache", "shared event cache, a task's summary", sharedEventCache},
        {"shared-project-event-cache", "shared event cache, an unknown member",
         [] {
             return withHugeString(Json{{"events", Json::array()}, {"latestSequence", 0}, {"schemaVersion", 3}, {"zz", ""}},
                                   "/zz", SharedProjectEventCacheStore::maximumFileBytes);
         }},
        {"legacy-account-lookup", "legacy lookup, one address",
         [] {
             std::string address(hugeField(), 'x');
             address += "@example.com";
             return Json{{"owner", "ann@example.com"}, {"contact", address}}.dump();
         }},
        {"catalog", "projects.json, a project's name",
         [] {
             return withHugeString(
                 Json::parse(R"({"catalog":{"activeProjectID":"project.momentum","projects":[{"createdAt":"2026-05-22T12:00:00Z","id":"project.momentum","lastOpenedAt":"2026-05-22T12:00:00Z","name":"","updatedAt":"2026-05-22T12:00:00Z"}]},"schemaVersion":1})"),
                 "/catalog/projects/0/name", JSONWorkspaceProjectCatalogStore::maximumFileBytes);
         }},
        {"shared-workspace-cache", "shared-workspaces.json, a workspace's name",
         [] {
             return withHugeString(
                 Json::parse(R"({"bindings":[{"lastServerSequence":3,"localProjectID":"project.local","projectName":"P","role":"member","serverProjectID":"BBBBBBBB-0000-4000-8000-000000000002","workspaceID":"AAAAAAAA-0000-4000-8000-000000000001","workspaceName":""}],"schemaVersion":2})"),
                 "/bindings/0/workspaceName", SharedWorkspaceCacheStore::maximumFileBytes);
         }},
        {"pending-import", "pending import, a member it does not read",
         [] {
             return withHugeString(
                 Json::parse(R"({"attempt_id":"AAAAAAAA-0000-4000-8000-000000000001","client_import_id":"BBBBBBBB-0000-4000-8000-000000000002","contract_version":"dovede.pending-workspace-import.v1","destination_index":0,"destination_name":"Launch","normalized_content_digest":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","recorded_at":"2026-05-22T12:00:00Z","request_status":"submitting","source_fingerprint":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","zz":""})"),
                 "/zz", PendingWorkspaceImportStore::maximumFileBytes);
         }},
        {"kept-shared-edits", "kept-shared-edits.json, a task's identifier",
         [] {
             return withHugeString(
                 Json::parse(R"({"handBacks":[],"records":[{"isOwed":true,"itemID":"","projectID":"project.p"}],"schemaVersion":1})"),
                 "/records/0/itemID", KeptSharedEditsStore::maximumFileBytes);
         }},
        {"kept-inspector-drafts", "kept-inspector-drafts.json, a composer's summary",
         [] {
             return withHugeString(
                 Json::parse(R"({"assumptionRows":[],"composers":[{"blockerWho":"","blockerWhat":"","createLane":"backlog","draftAssumptions":[],"projectID":"project.p","summary":"","title":"Book the band"}],"schemaVersion":1})"),
                 "/composers/0/summary", KeptInspectorDraftsStore::maximumFileBytes);
         }},
        {"user-defaults", "settings, a value",
         [] {
             return withHugeString(Json::parse(R"({"dovede.agentDoneWindow":"48h","dovede.note":""})"), "/dovede.note",
                                   UserDefaultsFileStore::maximumFileBytes);
         }},
        {"world-model-export-state", "world model export state, an event's identifier",
         [] {
             return withHugeString(
                 Json::parse(R"({"isEnabled":true,"lastAttemptedAt":"2026-05-22T12:00:00Z","lastAttemptedSourceEventID":"","lastSucceededAt":"2026-05-22T12:00:00Z","lastSuccessfullyExportedSourceEventID":"e1","pendingRetrySourceEventIDs":["e2"]})"),
                 "/lastAttemptedSourceEventID", WorldModelExportStateStore::maximumFileBytes);
         }},
    };
    return all;
}

// A document of `seed` with a number as long as fits under the member "zz" (one the reader
// does not read): the file at `bound` bytes, or the number at the huge field's size where
// the bound allows more. A one and zeros: past any integer, so a reader that took it whole
// would also have to say it overflowed.
std::string withHugeNumber(Json seed, std::uint64_t bound) {
    seed["zz"] = 0;
    const std::string empty = seed.dump();
    const std::size_t room = bound > empty.size() ? static_cast<std::size_t>(bound - empty.size()) + 1 : 1;
    std::string digits = "1" + std::string(std::min(room, hugeField()) - 1, '0');
    std::string text = empty;
    const std::size_t at = text.find("\"zz\":0");
    text.replace(at + 5, 1, digits);
    return text;
}

struct NumberShape {
    const char* reader;
    const char* label;
    std::uint64_t bound;
    const char* seed;
};

// Every reader of a data-folder file, each with one number that fills its file.
const std::vector<NumberShape>& numberShapes() {
    static const std::vector<NumberShape> all = {
        {"event-log", "event log", PlatformFileRead::maximumDataFileBytes, R"({"events":[],"schemaVersion":7})"},
        {"shared-project-event-cache", "shared event cache", SharedProjectEventCacheStore::maximumFileBytes,
         R"({"events":[],"latestSequence":0,"schemaVersion":3})"},
        {"legacy-account-lookup", "legacy lookup", PlatformFileRead::maximumDataFileBytes, R"({"owner":"ann@example.com"})"},
        {"catalog", "projects.json", JSONWorkspaceProjectCatalogStore::maximumFileBytes,
         R"({"catalog":{"activeProjectID":null,"projects":[]},"schemaVersion":1})"},
        {"shared-workspace-cache", "shared-workspaces.json", SharedWorkspaceCacheStore::maximumFileBytes,
         R"({"bindings":[],"schemaVersion":2})"},
        {"pending-import", "pending import", PendingWorkspaceImportStore::maximumFileBytes, R"({"request_status":"submitting"})"},
        {"kept-shared-edits", "kept-shared-edits.json", KeptSharedEditsStore::maximumFileBytes,
         R"({"handBacks":[],"records":[],"schemaVersion":1})"},
        {"kept-inspector-drafts", "kept-inspector-drafts.json", KeptInspectorDraftsStore::maximumFileBytes,
         R"({"assumptionRows":[],"composers":[],"schemaVersion":1})"},
        {"user-defaults", "settings", UserDefaultsFileStore::maximumFileBytes, R"({"dovede.agentDoneWindow":"48h"})"},
        {"world-model-export-state", "world model export state", WorldModelExportStateStore::maximumFileBytes,
         R"({"isEnabled":true,"pendingRetrySourceEventIDs":[]})"},
    };
    return all;
}

// Reads `text` through the reader's entry point once; the counters say what it cost, and
// whether the reader took the file as a value.
bool measure(benchmark::State& state, const char* readerName, const std::string& text) {
    const fuzz::Reader* reader = fuzz::reader(readerName);
    const fs::path scratch = scratchFolder("reader-field-bench");
    fs::create_directories(scratch);
    // The programs that read these files keep large blocks mapped from their start.
    LargeBlocks::keepMapped();
    double peak = 0;
    bool read = false;
    for (auto _ : state) {
        // What making the text left free but resident would otherwise be reused unseen.
        ::malloc_trim(0);
        const double before = bench::statusMiB("VmRSS");
        bench::resetPeak();
        read = reader->read(text, scratch) == fuzz::Outcome::value;
        peak = bench::statusMiB("VmHWM") - before;
    }
    fs::remove_all(scratch);
    const double fileMiB = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["file_MiB"] = fileMiB;
    state.counters["peak_above_MiB"] = peak;
    state.counters["peak_over_file"] = fileMiB > 0 ? peak / fileMiB : 0;
    return read;
}

// Reads `text`, which the reader must take.
void measureRead(benchmark::State& state, const char* readerName, const std::string& text) {
    if (!measure(state, readerName, text)) state.SkipWithError("the reader refused the file");
}

void BM_StartUpReaderOneHugeField(benchmark::State& state) {
    const Shape& shape = shapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(shape.label);
    measureRead(state, shape.reader, shape.make());
}

// One number as long as the file holds: whatever the reader answers (a number past any a
// file holds is damage), what reading it cost.
void BM_StartUpReaderOneHugeNumber(benchmark::State& state) {
    const NumberShape& shape = numberShapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(shape.label);
    const bool read = measure(state, shape.reader, withHugeNumber(Json::parse(shape.seed), shape.bound));
    state.counters["read_as_value"] = read ? 1 : 0;
}

// The conversion of a version 1 log of many events, by thousands of tasks.
void BM_EventLogVersion1Conversion(benchmark::State& state) {
    const std::string text = version1History(static_cast<std::size_t>(state.range(0)) * 1000);
    measureRead(state, "event-log", text);
}

// The same history converted, as the current writer lays it out: what the events and the
// board made of them take whatever their file's form, beside the conversion's own figure.
void BM_EventLogSameHistoryCurrentForm(benchmark::State& state) {
    const fs::path folder = scratchFolder("current-form");
    fs::create_directories(folder);
    std::string converted;
    {
        std::ofstream(folder / "v1.json", std::ios::binary)
            << version1History(static_cast<std::size_t>(state.range(0)) * 1000);
        auto events = JSONWorkspaceEventLog(folder / "v1.json").loadEvents();
        if (events) converted = JSONWorkspaceEventLog::fileText(*events);
    }
    fs::remove_all(folder);
    if (converted.empty()) {
        state.SkipWithError("the version 1 history did not convert");
        return;
    }
    measureRead(state, "event-log", converted);
}

// A shared event cache of a long history, as its store writes it, of the size in MiB (the
// largest its bound).
void BM_StartUpReaderManyCachedEvents(benchmark::State& state) {
    const auto bytes = std::min(static_cast<std::size_t>(state.range(0)) << 20,
                                static_cast<std::size_t>(SharedProjectEventCacheStore::maximumFileBytes));
    // More envelopes than fit: the history is cut where the file is full.
    const std::string text = bench::shared_cache_history::cacheTextOf(static_cast<int>(bytes / 300), bytes);
    measureRead(state, "shared-project-event-cache", text);
}

// An event log of one task whose summary fills the file, of the size in MiB.
void BM_StartUpReaderOneLongEvent(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::size_t frame = JSONWorkspaceEventLog::fileText({createdWithSummary("")}).size();
    measureRead(state, "event-log",
                JSONWorkspaceEventLog::fileText({createdWithSummary(std::string(bytes - frame, 'x'))}));
}

// `head` (an object's members, without its closing brace), then a member "zz" holding
// `element`s in an array, as many as fill the file to `bound` bytes.
std::string withManySmallValues(std::string head, std::string_view element, std::uint64_t bound) {
    head += ",\"zz\":[";
    head += element;
    while (head.size() + 1 + element.size() + 2 <= bound) {
        head += ',';
        head += element;
    }
    return head + "]}";
}

// `head`, then as many members "k<n>" holding `value` as fill the file to `bound` bytes.
std::string withManyMembers(std::string head, std::string_view value, std::uint64_t bound) {
    for (std::size_t n = 0;; ++n) {
        std::string member = ",\"k" + std::to_string(n) + "\":" + std::string(value);
        if (head.size() + member.size() + 1 > bound) break;
        head += member;
    }
    return head + "}";
}

// `head`, then members "k<n>" holding empty objects, as many as the element bound (none for 0)
// leaves room for beside `head`'s own, then one member "zz" whose string fills the file to
// `bound` bytes: the elements spent on what a parsed tree takes most for, the bytes on the
// string a parser holds longest.
std::string withEmptyObjectsAndLongString(std::string head, std::size_t elementBound, std::uint64_t bound) {
    // Each member after the first is an element, and so is its object; the string's member
    // is one more.
    const std::size_t headElements = JsonNesting::extent(head + "}").elements;
    const std::size_t members = elementBound > headElements ? (elementBound - headElements - 1) / 2 : 0;
    for (std::size_t n = 0; n < members; ++n) head += ",\"k" + std::to_string(n) + "\":{}";
    head += ",\"zz\":\"";
    if (head.size() + 2 < bound) head += std::string(static_cast<std::size_t>(bound) - head.size() - 2, 'x');
    return head + "\"}";
}

struct SmallValuesShape {
    const char* reader;
    const char* label;
    // The document without its values, read first: what any first read costs the process
    // once (the date library's data, the parser's tables) is not the file's.
    const char* head;
    std::string (*make)();
};

constexpr const char* settingsHead = R"({"dovede.agentDoneWindow":"48h")";
constexpr const char* receiptHead =
    R"({"attempt_id":"AAAAAAAA-0000-4000-8000-000000000001","client_import_id":"BBBBBBBB-0000-4000-8000-000000000002","contract_version":"dovede.pending-workspace-import.v1","destination_index":0,"destination_name":"Launch","normalized_content_digest":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","recorded_at":"2026-05-22T12:00:00Z","request_status":"submitting","source_fingerprint":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb")";

// The settings and the pending import at their byte bounds, made of the values that cost
// a parsed tree the most for their bytes.
const std::vector<SmallValuesShape>& smallValuesShapes() {
    static const std::vector<SmallValuesShape> all = {
        {"user-defaults", "settings, empty objects in a value", settingsHead,
         [] { return withManySmallValues(settingsHead, "{}", UserDefaultsFileStore::maximumFileBytes); }},
        {"user-defaults", "settings, many keys", settingsHead,
         [] { return withManyMembers(settingsHead, "0", UserDefaultsFileStore::maximumFileBytes); }},
        {"user-defaults", "settings, one long string", settingsHead,
         [] { return withEmptyObjectsAndLongString(settingsHead, 0, UserDefaultsFileStore::maximumFileBytes); }},
        {"user-defaults", "settings, empty objects as values, then one long string", settingsHead,
         [] {
             return withEmptyObjectsAndLongString(settingsHead, UserDefaultsFileStore::maximumElements,
                                                  UserDefaultsFileStore::maximumFileBytes);
         }},
        {"pending-import", "pending import, empty objects in a member it does not read", receiptHead,
         [] { return withManySmallValues(receiptHead, "{}", PendingWorkspaceImportStore::maximumFileBytes); }},
        {"pending-import", "pending import, many members it does not read", receiptHead,
         [] { return withManyMembers(receiptHead, "0", PendingWorkspaceImportStore::maximumFileBytes); }},
        {"pending-import", "pending import, one long string in a member it does not read", receiptHead,
         [] { return withEmptyObjectsAndLongString(receiptHead, 0, PendingWorkspaceImportStore::maximumFileBytes); }},
        {"pending-import", "pending import, empty objects in members it does not read, then one long string",
         receiptHead,
         [] {
             return withEmptyObjectsAndLongString(receiptHead, PendingWorkspaceImportStore::maximumElements,
                                                  PendingWorkspaceImportStore::maximumFileBytes);
         }},
    };
    return all;
}

// Whatever the reader answers (it may refuse a file past its element bound), what reading
// it cost.
void BM_StartUpReaderManySmallValues(benchmark::State& state) {
    const SmallValuesShape& shape = smallValuesShapes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(shape.label);
    const fs::path warm = scratchFolder("reader-warm");
    fs::create_directories(warm);
    (void)fuzz::reader(shape.reader)->read(std::string(shape.head) + "}", warm);
    fs::remove_all(warm);
    const bool read = measure(state, shape.reader, shape.make());
    state.counters["read_as_value"] = read ? 1 : 0;
}

BENCHMARK(BM_StartUpReaderOneHugeField)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpReaderOneHugeNumber)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventLogVersion1Conversion)
    ->Arg(bench::sized(50, 1))
    ->Arg(bench::sized(150, 1))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpReaderManyCachedEvents)
    ->Arg(bench::sized(16, 1))
    ->Arg(bench::sized(64, 1))
    ->Arg(bench::sized(256, 1))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpReaderOneLongEvent)
    ->Arg(bench::sized(16, 1))
    ->Arg(bench::sized(64, 1))
    ->Arg(bench::sized(256, 1))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpReaderManySmallValues)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventLogSameHistoryCurrentForm)
    ->Arg(bench::sized(50, 1))
    ->Arg(bench::sized(150, 1))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace start_up_reader_field_bench
